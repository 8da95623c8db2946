#!/usr/bin/env bash
# Takes the Windows screenshots of docs/windows.md: the Windows build of Morvane under Wine (Tahoma,
# the Windows style), on a made-up game install that the registry names, under Xvfb. Run
# scripts/build-windows.sh first; needs xvfb, imagemagick and xdotool.
# Usage: scripts/screenshots-windows.sh [build-dir]
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-windows}" && pwd)
out=docs/screenshots
export WINEPREFIX=$build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
sdk=$(find "$build/sdk" -mindepth 2 -maxdepth 2 -name deploy-qt-mingw.sh -printf '%h\n' | head -n 1)
app="$WINEPREFIX/drive_c/Morvane"
rm -rf "$app"
mkdir -p "$app"
cp "$build/morvane.exe" "$app/"
sh "$sdk/deploy-qt-mingw.sh" "$app" >/dev/null
cp -r template language "$app/"
cp help/* "$app/"
mkdir -p "$app/translations" && cp /usr/share/qt6/translations/qtbase_ru.qm "$app/translations/"

Xvfb :96 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT
export DISPLAY=:96
sleep 1

# The game as its installer records it, and two profiles in the Documents folder.
game="$WINEPREFIX/drive_c/Games/Heroes of Might and Magic V"
mkdir -p "$game/bin" "$game/profiles"
printf 'MZ' >"$game/bin/H5_Game.exe"
cp template/autoexec.cfg "$game/profiles/"
wine reg add 'HKLM\SOFTWARE\Ubisoft\Heroes of Might and Magic V\1.0' /v InstallPath \
    /d 'C:\Games\Heroes of Might and Magic V' /f /reg:32 >/dev/null
documents=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v Personal |
            tr -d '\r' | sed -n 's/.*REG_SZ *//p')
profiles="$(winepath -u "$documents")/My Games/Heroes of Might and Magic V/Profiles"
for name in Isabel Пётр; do
    mkdir -p "$profiles/$name"
    cp template/user.cfg template/autoexec.cfg template/input.cfg "$profiles/$name/"
done

shoot() { # file, language
    printf '[Main]\r\nLanguage=%s\r\nShowSplashScreen=0\r\nCurrentProfile=Isabel\r\n' "$2" >"$app/morvane.ini"
    wine 'C:\Morvane\morvane.exe' >/dev/null 2>&1 &
    local window
    window=$(xdotool search --sync --name '^Morvane v' | head -n 1)
    sleep 3
    xdotool mousemove 1000 760
    import -window root "$out/$1.png"
    convert "$out/$1.png" -trim +repage "$out/$1.png"
    echo "$window"
}
window=$(shoot windows-main-window English)
wineserver -k
shoot windows-russian Russian >/dev/null
wineserver -k
echo "Screenshots in $out: windows-main-window.png windows-russian.png"
