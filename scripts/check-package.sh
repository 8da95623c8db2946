#!/usr/bin/env bash
# Builds Morvane's Debian package and checks it the way Debian and software centres do: lintian,
# appstreamcli and desktop-file-validate. Then installs it with apt-get, starts the installed
# morvane on the offscreen platform with a profile in a made-up home, runs the installed
# morvane-language-check, and removes the package again. Must run as root (apt-get install).
# MORVANE_PACKAGE_BUILD_DIR names the build folder (build-package by default).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "$(id -u)" -ne 0 ]; then
    echo "check-package.sh installs the package: run it as root" >&2
    exit 1
fi
scripts/install-deps.sh
tools=(lintian appstream desktop-file-utils dpkg-dev file man-db)
missing=()
for package in "${tools[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
export DEBIAN_FRONTEND=noninteractive
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if dpkg-query -W -f='${Status}' morvane 2>/dev/null | grep -q 'install ok installed'; then
    echo "A morvane package is installed already: remove it first" >&2
    exit 1
fi

# The release build with Debian's hardening flags.
build_dir=${MORVANE_PACKAGE_BUILD_DIR:-build-package}
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF -DMORVANE_WERROR=ON
cmake --build "$build_dir" -j"$(nproc)"
rm -f "$build_dir"/morvane_*.deb
(cd "$build_dir" && cpack -G DEB)
debs=("$build_dir"/morvane_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
    echo "expected one morvane_*.deb in $build_dir" >&2
    exit 1
fi
deb=$(realpath "${debs[0]}")
echo "== $deb"
dpkg-deb --info "$deb"

work=$(mktemp -d)
installed=0
cleanup() {
    if [ "$installed" -eq 1 ]; then
        apt-get purge -y -qq morvane >/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

echo "== lintian"
# --allow-root: this script runs as root to install the package.
lintian --fail-on error --allow-root "$deb"

echo "== lintian -I --pedantic: no hardening, licence or unneeded-section tag"
tags=$(lintian -I --pedantic --allow-root "$deb" || true)
[ -z "$tags" ] || echo "$tags"
if grep -E 'hardening-|binary-has-unneeded-section|licen[cs]e|copyright' <<<"$tags"; then
    echo "lintian finds the package's hardening or licence wanting" >&2
    exit 1
fi

echo "== appstreamcli, desktop-file-validate"
dpkg-deb -x "$deb" "$work/contents"
id=io.github.morvane.Morvane
appstreamcli validate --no-net --pedantic --explain "$work/contents/usr/share/metainfo/$id.metainfo.xml"
desktop-file-validate "$work/contents/usr/share/applications/$id.desktop"

echo "== apt-get install"
installed=1
(cd "$(dirname "$deb")" && apt-get install -y -qq "./$(basename "$deb")")
for file in /usr/games/morvane /usr/games/morvane-language-check /usr/share/morvane/language/english.ini \
            /usr/share/morvane/language/russian.ini /usr/share/morvane/template/user.cfg \
            /usr/share/morvane/readme.html /usr/share/applications/$id.desktop \
            /usr/share/metainfo/$id.metainfo.xml /usr/share/icons/hicolor/scalable/apps/morvane.svg \
            /usr/share/icons/hicolor/48x48/apps/morvane.png /usr/share/man/man1/morvane.1.gz \
            /usr/share/doc/morvane/copyright /usr/share/doc/morvane/changelog.Debian.gz /usr/share/doc/morvane/README.md; do
    [ -e "$file" ] || { echo "the package did not install $file" >&2; exit 1; }
done
if [ -e /usr/games/morvane-cli ]; then
    [ -e /usr/share/man/man1/morvane-cli.1.gz ] || { echo "morvane-cli has no manual page" >&2; exit 1; }
    /usr/games/morvane-cli --version | grep -q 'GPL-3.0-or-later'
fi
for program in morvane morvane-language-check; do
    "/usr/games/$program" --version | grep -q 'GPL-3.0-or-later' || { echo "$program --version names no licence" >&2; exit 1; }
done
man -l /usr/share/man/man1/morvane.1.gz >/dev/null

echo "== the installed morvane with a profile from a made-up home"
home="$work/home"
game="$work/game"
profiles="$work/profiles"
mkdir -p "$home/.config/morvane" "$work/runtime" "$game/bin" "$game/profiles" "$profiles/Player" "$work/addon"
printf 'MZ' >"$game/bin/H5_Game.exe"
printf 'setvar game_own_autoexec = 1\r\n' >"$game/profiles/autoexec.cfg"
cp template/user.cfg template/input.cfg template/autoexec.cfg "$profiles/Player/"
ini="$home/.config/morvane/morvane.ini"
printf '[Main]\r\nLanguage=Русский\r\nGamePath=%s\r\nProfilesPath=%s\r\nProfilesHOFPath=%s\r\nShowSplashScreen=0\r\nCurrentProfile=Player\r\nGame=0\r\n' \
    "$game" "$profiles" "$work/addon" >"$ini"
chmod -R a+rwX "$work"
chmod 700 "$work/runtime"
status=0
# From a folder of its own, so nothing is found beside the working folder by mistake.
(cd "$work" && env -i PATH=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games HOME="$home" USER=player XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen \
    MORVANE_QUIT_AFTER_FIRST_PAINT=1 timeout 120 morvane 2>"$work/morvane.err") || status=$?
[ "$status" -eq 0 ] || { cat "$work/morvane.err" >&2; echo "the installed morvane ended with status $status" >&2; exit 1; }
# It ended at its first painted frame, with the profile loaded, not by a time limit.
grep -q '^first-paint:' "$work/morvane.err" || { echo "the installed morvane painted no window" >&2; exit 1; }
# The profile was loaded: the global file came from the installed templates, the profile's
# autoexec file went to the game with a backup of the game's own, and the Russian language file
# was found (else the settings would have fallen back to English).
cmp "$profiles/global.cfg" /usr/share/morvane/template/global.cfg
cmp "$game/profiles/autoexec.cfg" "$profiles/Player/autoexec.cfg"
grep -q game_own_autoexec "$game/profiles/autoexec.cfg.bak"
grep -q '^Language=Русский' "$ini"
grep -q '^CurrentProfile=Player' "$ini"
[ ! -e /usr/games/morvane.ini ] || { echo "the installed morvane wrote /usr/games/morvane.ini" >&2; exit 1; }

echo "== the installed morvane-language-check"
/usr/games/morvane-language-check /usr/share/morvane/language/english.ini

echo "== apt-get purge"
apt-get purge -y -qq morvane
installed=0
for file in /usr/games/morvane /usr/games/morvane-language-check /usr/share/morvane /usr/share/doc/morvane \
            /usr/share/applications/$id.desktop /usr/share/metainfo/$id.metainfo.xml; do
    [ ! -e "$file" ] || { echo "removing the package left $file" >&2; exit 1; }
done
echo "The package $(basename "$deb") is sound"
