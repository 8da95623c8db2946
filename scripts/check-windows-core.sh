#!/usr/bin/env bash
# Builds Morvane's Qt-free core and the translators' checker for 64-bit Windows with MinGW-w64,
# warnings as errors: the core must stay portable. Installs the cross compiler when it is missing.
# Needs no Qt: a quick check where no Qt for MinGW is at hand (scripts/build-windows.sh builds,
# tests and packages the whole program).
set -euo pipefail
cd "$(dirname "$0")/.."
package=g++-mingw-w64-x86-64-posix
if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    echo "Installing: $package"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "$package"
fi
build_dir=${MORVANE_WINDOWS_BUILD_DIR:-build-windows-core}
cmake -S . -B "$build_dir" -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DCMAKE_BUILD_TYPE=Release \
      -DMORVANE_CORE_ONLY=ON -DMORVANE_WERROR=ON
cmake --build "$build_dir" -j"$(nproc)"
