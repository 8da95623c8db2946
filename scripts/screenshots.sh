#!/usr/bin/env bash
# Takes the README's screenshots: Morvane on a made-up Wine install with one profile, under Xvfb.
# Usage: scripts/screenshots.sh [build-dir]   (needs xvfb, imagemagick and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
out=docs/screenshots
work=$(mktemp -d)
trap 'kill "${xvfb_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/app"
cp "$build/morvane" "$work/app/"
cp -r template "$work/app/"
prefix="$work/home/.wine"
game="$prefix/drive_c/Games/Heroes of Might and Magic V"
docs="$prefix/drive_c/users/player/Documents/My Games/Heroes of Might and Magic V"
mkdir -p "$game/bin" "$game/bina1" "$game/profiles" "$prefix/dosdevices" "$docs/Hammers of Fate/Profiles"
ln -s ../drive_c "$prefix/dosdevices/c:"
touch "$game/bin/H5_Game.exe"
cp template/autoexec.cfg "$game/profiles/autoexec.cfg"
printf 'WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V\\\\1.0] 1700000000\n"InstallPath"="C:\\\\Games\\\\Heroes of Might and Magic V"\n' >"$prefix/system.reg"
printf 'WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1700000000\n"Personal"="C:\\\\users\\\\player\\\\Documents"\n' >"$prefix/user.reg"
for name in Brelstad Isabel; do
    mkdir -p "$docs/Profiles/$name"
    cp template/user.cfg "$docs/Profiles/$name/user.cfg"
    cp template/autoexec.cfg template/input.cfg "$docs/Profiles/$name/"
done
printf '[Main]\r\nShowSplashScreen=0\r\nCurrentProfile=Isabel\r\n' >"$work/app/morvane.ini"

Xvfb :97 -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=:97 HOME="$work/home" QT_QPA_PLATFORM=xcb
"$work/app/morvane" &
app_pid=$!
sleep 3
window=$(xdotool search --sync --name '^Morvane v' | head -n 1)
shoot() {
    xdotool mousemove 1000 760
    sleep 0.5
    import -window "$window" "$out/$1.png"
}
shoot main-window
# Walks the tabs by clicking them: with no window manager the keyboard follows the pointer.
pages=(standard graphics game-1 game-2 sound network other)
tab_x=(60 157 235 311 376 430 491)
for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" "${tab_x[$i]}" 116 click 1
    shoot "tab-${pages[$i]}"
done
kill "$app_pid"
echo "Screenshots in $out"
