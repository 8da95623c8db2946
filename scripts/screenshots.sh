#!/usr/bin/env bash
# Takes the README's screenshots: Morvane on a made-up Wine install with one profile, under Xvfb.
# Usage: scripts/screenshots.sh [build-dir]   (needs xvfb, imagemagick and xdotool)
set -euo pipefail
cd "$(dirname "$0")/.."
# The pictures show a player's own paths (/home/player/...), not a temporary folder's name: run as
# root, the script takes a mount namespace of its own with an empty /home, unseen outside it.
if [ -z "${MORVANE_SCREENSHOT_HOME:-}" ] && [ "$(id -u)" -eq 0 ] && command -v unshare >/dev/null; then
    exec env MORVANE_SCREENSHOT_HOME=/home/player unshare --mount --propagation private bash "$0" "$@"
fi
build=${1:-build}
out=docs/screenshots
work=$(mktemp -d)
home="$work/home"
if [ "${MORVANE_SCREENSHOT_HOME:-}" = /home/player ]; then
    mount -t tmpfs tmpfs /home
    home=/home/player
fi
trap 'kill "${xvfb_pid:-0}" 2>/dev/null || true; rm -rf "$work"' EXIT

mkdir -p "$work/app" "$home/bin"
cp "$build/morvane" "$work/app/"
cp -r template language "$work/app/"
cp help/* "$work/app/"
prefix="$home/.wine"
game="$prefix/drive_c/Games/Heroes of Might and Magic V"
docs="$prefix/drive_c/users/player/Documents/My Games/Heroes of Might and Magic V"
mkdir -p "$game/bin" "$game/bina1" "$game/profiles" "$prefix/dosdevices" "$docs/Hammers of Fate/Profiles"
ln -s ../drive_c "$prefix/dosdevices/c:"
touch "$game/bin/H5_Game.exe" "$game/bin/H5_MapEditor.exe"
printf '#!/bin/sh\n' >"$home/bin/backup-profiles.sh"
chmod +x "$home/bin/backup-profiles.sh"
cp template/autoexec.cfg "$game/profiles/autoexec.cfg"
printf 'WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V\\\\1.0] 1700000000\n"InstallPath"="C:\\\\Games\\\\Heroes of Might and Magic V"\n' >"$prefix/system.reg"
printf 'WINE REGISTRY Version 2\n#arch=win64\n\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1700000000\n"Personal"="C:\\\\users\\\\player\\\\Documents"\n' >"$prefix/user.reg"
# Tribes of the East, a complete game of its own, in the same prefix.
tribes="$prefix/drive_c/Games/Heroes of Might and Magic V - Tribes of the East"
tribes_docs="$prefix/drive_c/users/player/Documents/My Games/Heroes of Might and Magic V - Tribes of the East"
mkdir -p "$tribes/bin" "$tribes/profiles/default_profile" "$tribes_docs/Profiles/Gotai"
touch "$tribes/bin/H5_Game.exe"
cp template/autoexec_a2.cfg "$tribes/profiles/"
cp template/user_a2.cfg template/autoexec_a2.cfg template/input_a2.cfg "$tribes_docs/Profiles/Gotai/"
printf '\n[Software\\\\Wow6432Node\\\\Ubisoft\\\\Heroes of Might and Magic V - Tribes of the East\\\\3.1] 1700000000\n"InstallPath"="C:\\\\Games\\\\Heroes of Might and Magic V - Tribes of the East"\n' >>"$prefix/system.reg"
for name in Brelstad Isabel; do
    mkdir -p "$docs/Profiles/$name"
    cp template/user.cfg "$docs/Profiles/$name/user.cfg"
    cp template/autoexec.cfg template/input.cfg "$docs/Profiles/$name/"
done
# Three programs of one's own, the second of them not installed (its menu item is greyed out).
printf '[Main]\r\nLanguage=English\r\nShowSplashScreen=0\r\nCurrentProfile=Isabel\r\nGame=0\r\nProgrammsCount=3\r\n%b%b%b' \
    "[Programm0]\r\nName=Map editor\r\nPath=$game/bin/H5_MapEditor.exe\r\nParam=-windowed\r\n" \
    "[Programm1]\r\nName=Wine configuration\r\nPath=/usr/bin/winecfg\r\nParam=\r\n" \
    "[Programm2]\r\nName=Back up profiles\r\nPath=$home/bin/backup-profiles.sh\r\nParam=--to \"/mnt/backup/Heroes V\"\r\n" \
    >"$work/app/morvane.ini"

Xvfb :97 -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
export DISPLAY=:97 HOME="$home" QT_QPA_PLATFORM=xcb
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
tab_x=(47 125 204 286 358 427 494)
for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" "${tab_x[$i]}" 116 click 1
    shoot "tab-${pages[$i]}"
done

# Menus and dialogs are windows of their own: they are cut out of the whole screen.
shoot_area() { # file, geometry WxH+X+Y
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "$2" +repage "$out/$1.png"
}
shoot_dialog() { # file, window title
    local id
    id=$(xdotool search --sync --name "$2" | tail -n 1)
    eval "$(xdotool getwindowgeometry --shell "$id")"
    shoot_area "$1" "${WIDTH}x${HEIGHT}+${X}+${Y}"
}
eval "$(xdotool getwindowgeometry --shell "$window")"
main_x=$X main_y=$Y
xdotool mousemove --window "$window" 60 116 click 1
menu_bar_y=$((main_y + 8))
xdotool mousemove $((main_x + 134)) $menu_bar_y click 1
sleep 0.5
xdotool mousemove $((main_x + 184)) $((main_y + 103))
sleep 0.5
shoot_area programs-menu "420x330+${main_x}+$((main_y - 17))"
xdotool mousemove $((main_x + 164)) $((main_y + 28)) click 1
sleep 1
dialog=$(xdotool search --sync --name '^Programs$' | tail -n 1)
eval "$(xdotool getwindowgeometry --shell "$dialog")"
list_x=$X list_y=$Y
# The first program selected, then its item dialog (Edit).
xdotool mousemove $((list_x + 60)) $((list_y + 72)) click 1
sleep 0.3
shoot_dialog programs-dialog '^Programs$'
xdotool mousemove $((list_x + 150)) $((list_y + 20)) click 1
sleep 1
shoot_dialog program-item-dialog '^Program$'
xdotool key Escape
sleep 0.5
xdotool mousemove $((list_x + 400)) $((list_y + 150)) key Escape
sleep 0.5
# Help, About: the shaped window over the main window.
xdotool mousemove $((main_x + 190)) $menu_bar_y click 1
sleep 0.5
xdotool mousemove $((main_x + 210)) $((main_y + 103)) click 1
sleep 1.5
shoot_area about "526x333+249+217"
xdotool mousemove $((main_x + 400)) $((main_y + 300)) click 1
sleep 0.5
# Tools, Settings: every edition's folders.
xdotool mousemove $((main_x + 84)) $menu_bar_y click 1
sleep 0.5
xdotool mousemove $((main_x + 110)) $((main_y + 30)) click 1
sleep 1
shoot_dialog settings-dialog '^Settings'
xdotool key Escape
sleep 0.5
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true

# One picture of the Russian interface, to show the choice.
sed -i 's/^Language=English/Language=Русский/' "$work/app/morvane.ini"
"$work/app/morvane" &
app_pid=$!
sleep 3
window=$(xdotool search --sync --name '^Morvane v' | head -n 1)
shoot main-window-russian
kill "$app_pid"
echo "Screenshots in $out"
