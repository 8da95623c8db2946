#!/usr/bin/env bash
# Installs what is missing, builds Morvane with warnings as errors and runs every test.
# MORVANE_BUILD_DIR and extra CMake options (MORVANE_CMAKE_ARGS) let CI reuse it for sanitizer runs.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
build_dir=${MORVANE_BUILD_DIR:-build-tests}
# shellcheck disable=SC2086
cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Debug -DMORVANE_WERROR=ON ${MORVANE_CMAKE_ARGS:-}
cmake --build "$build_dir" -j"$(nproc)"
ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
