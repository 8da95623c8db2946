#!/usr/bin/env bash
# Builds the whole of Morvane for 64-bit Windows with MinGW-w64 and Qt for MinGW, warnings as errors,
# runs its tests under Wine and makes the installer and the portable archive, then installs,
# starts and removes that installer under Wine. Installs what is missing (Debian packages).
#
# MORVANE_WINDOWS_SDK: Qt for MinGW-w64, as a folder or as the tarball of one. A folder holding a
#   CMake toolchain file (mingw-w64-x86_64.cmake) is used as it is; a tarball, or a folder holding
#   one (qt6-mingw-*.tar.xz), is unpacked into the build folder. Any other folder (the Qt
#   installer's or MSYS2's MinGW Qt) is given to CMake as its prefix, with Morvane's own toolchain
#   file. Default: ../shared/sdk beside the repository, when it is there.
# MORVANE_WINDOWS_BUILD_DIR: the build folder (build-windows).
# MORVANE_WINDOWS_STEPS: which of "build test package" to do (all three); "screenshots" retakes
#   docs/screenshots/windows-*.png (needs imagemagick and xdotool).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir=$PWD
build_dir=${MORVANE_WINDOWS_BUILD_DIR:-build-windows}
steps=${MORVANE_WINDOWS_STEPS:-build test package}
mkdir -p "$build_dir"
build_dir=$(cd "$build_dir" && pwd)

# --- What the build needs from Debian -------------------------------------------------------------
packages=(g++-mingw-w64-x86-64-posix cmake ninja-build qt6-base-dev qt6-base-dev-tools xz-utils)
case " $steps " in *" test "*|*" package "*) packages+=(wine64 xvfb xauth fonts-wine) ;; esac
case " $steps " in *" package "*) packages+=(nsis qt6-translations-l10n zip) ;; esac
missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# --- Qt for MinGW ---------------------------------------------------------------------------------
sdk=${MORVANE_WINDOWS_SDK:-}
if [ -z "$sdk" ] && [ -d ../shared/sdk ]; then
    sdk=$(cd ../shared/sdk && pwd)
fi
if [ -z "$sdk" ]; then
    echo "build-windows.sh: no Qt for MinGW; set MORVANE_WINDOWS_SDK to its folder or tarball" >&2
    exit 2
fi
if [ -d "$sdk" ] && [ ! -f "$sdk/mingw-w64-x86_64.cmake" ]; then
    tarball=$(find "$sdk" -maxdepth 1 -name 'qt6-mingw-*.tar.xz' | sort | tail -n 1)
    [ -n "$tarball" ] && sdk=$tarball
fi
if [ -f "$sdk" ]; then
    # Unpacked once per tarball: a stamp holds the name and size of the one unpacked.
    stamp="$(basename "$sdk") $(stat -c %s "$sdk")"
    if [ "$(cat "$build_dir/sdk/.unpacked" 2>/dev/null)" != "$stamp" ]; then
        echo "Unpacking $sdk"
        rm -rf "$build_dir/sdk"
        mkdir -p "$build_dir/sdk"
        tar -xJf "$sdk" -C "$build_dir/sdk"
        echo "$stamp" > "$build_dir/sdk/.unpacked"
    fi
    sdk=$(find "$build_dir/sdk" -mindepth 2 -maxdepth 2 -name mingw-w64-x86_64.cmake -printf '%h\n' | head -n 1)
fi
sdk=$(cd "$sdk" && pwd)
if [ -f "$sdk/mingw-w64-x86_64.cmake" ]; then
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$sdk/mingw-w64-x86_64.cmake")
else
    toolchain=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$sdk"
               -DMORVANE_WINDOWS_QT="$sdk")
fi

# --- Wine: a prefix of the build's own ------------------------------------------------------------
export WINEPREFIX=$build_dir/wine
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko to install, and no Linux menu entries or file types made for what the prefix
# installs.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
export WINEARCH=win64
xvfb_pid=
stop_wine() {
    wineserver -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
start_wine() {
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "Creating the Wine prefix $WINEPREFIX"
        rm -rf "$WINEPREFIX"
        DISPLAY= wineboot -i >/dev/null 2>&1
        wineserver -w
        # The user's folders (Documents, Desktop, ...) of a new prefix lead into the Linux home:
        # they are made folders of the prefix's own, so nothing here ever writes there.
        find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -type l | while read -r link; do
            rm "$link" && mkdir "$link"
        done
        # Qt's default font on Windows is Tahoma, which a new prefix lacks.
        cp /usr/share/wine/fonts/tahoma*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
    fi
    # Wine needs a display even for Qt's offscreen platform: a virtual one of the build's own.
    if [ -z "$xvfb_pid" ]; then
        local display
        for display in $(seq 90 140); do
            [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ] || break
        done
        Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
        xvfb_pid=$!
        export DISPLAY=:$display
        for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
    fi
    trap stop_wine EXIT
}
# Wine passes Qt's variables to a program only under these names.
export WINEQT_FORCE_STDERR_LOGGING=1
export WINEQT_QPA_FONTDIR='Z:\usr\share\wine\fonts'
# The test programs and the program in the build folder load Qt's DLLs from the SDK, and Qt finds
# its plugins from there.
[ ! -d "$sdk/bin" ] || export WINEPATH="Z:${sdk//\//\\}\\bin"

# --- Build ----------------------------------------------------------------------------------------
case " $steps " in *" build "*)
    launcher=()
    command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    cmake -S . -B "$build_dir" -G Ninja "${toolchain[@]}" "${launcher[@]}" -DCMAKE_BUILD_TYPE=Release \
          -DMORVANE_WERROR=ON -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v wine || echo wine)"
    cmake --build "$build_dir" -j"$(nproc)"
    ;;
esac

# --- Tests under Wine -----------------------------------------------------------------------------
case " $steps " in *" test "*)
    start_wine
    ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
    ;;
esac

# --- The installer and the portable archive, checked under Wine -----------------------------------
case " $steps " in *" package "*)
    (cd "$build_dir" && cpack -G NSIS >/dev/null && cpack -G ZIP >/dev/null)
    version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
    setup=$build_dir/Morvane-$version-setup.exe
    archive=$build_dir/Morvane-$version-windows-x64.zip
    listing=$(unzip -Z1 "$archive")
    for file in morvane.exe morvane-cli.exe Qt6Core.dll platforms/qwindows.dll language/english.ini; do
        grep -qx "$file" <<<"$listing" || { echo "The portable archive lacks $file" >&2; exit 1; }
    done
    # A Windows of its own for the installer, so nothing it leaves reaches the tests' one.
    wineserver -k 2>/dev/null || true
    export WINEPREFIX=$build_dir/wine-install
    start_wine
    program_folder="$WINEPREFIX/drive_c/Program Files/Morvane"
    wine "$setup" /S
    wineserver -w
    for file in morvane.exe morvane-cli.exe morvane-language-check.exe Qt6Widgets.dll platforms/qwindows.dll \
                styles/qwindowsvistastyle.dll language/russian.ini template/user.cfg readme.html \
                translations/qtbase_ru.qm licences/Qt-LGPL-3.0.txt Uninstall.exe; do
        [ -f "$program_folder/$file" ] || { echo "The installer did not install $file" >&2; exit 1; }
    done
    # A game the registry names, as its installer leaves it, and its profile in the Documents folder.
    game='C:\Games\Heroes V'
    game_unix="$WINEPREFIX/drive_c/Games/Heroes V"
    mkdir -p "$game_unix/bin" "$game_unix/Profiles"
    printf 'MZ' > "$game_unix/bin/H5_Game.exe"
    cp template/autoexec.cfg "$game_unix/Profiles/autoexec.cfg"
    wine reg add 'HKLM\SOFTWARE\Ubisoft\Heroes of Might and Magic V\1.0' /v InstallPath /d "$game" /f /reg:32 >/dev/null
    documents=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v Personal \
                | tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    documents_unix=$(winepath -u "$documents" 2>/dev/null)
    profile="$documents_unix/My Games/Heroes of Might and Magic V/Profiles/Player"
    mkdir -p "$profile"
    cp template/user.cfg template/autoexec.cfg template/input.cfg "$profile/"
    # The installed program starts, finds the game and the profile, and paints its window.
    first_paint=$(MORVANE_QUIT_AFTER_FIRST_PAINT=1 WINEQT_QPA_PLATFORM=offscreen timeout 120 \
                  wine "$program_folder/morvane.exe" 2>&1 | tr -d '\r' | grep '^first-paint:' || true)
    [ -n "$first_paint" ] || { echo "The installed morvane.exe painted no window" >&2; exit 1; }
    echo "Installed morvane.exe: $first_paint"
    # The installed command line changes an option and saves it into the profile.
    wine "$program_folder/morvane-cli.exe" set Player autosave=0
    grep -q '^setvar autosave = 0' "$profile/user.cfg" || { echo "morvane-cli did not save the option" >&2; exit 1; }
    # Removed again, it leaves nothing of itself behind.
    wine "$program_folder/Uninstall.exe" /S _?="$(winepath -w "$program_folder")"
    wineserver -w
    rm -f "$program_folder/Uninstall.exe"
    if [ -n "$(find "$program_folder" -type f 2>/dev/null)" ]; then
        echo "The uninstaller left files behind:" >&2
        find "$program_folder" -type f >&2
        exit 1
    fi
    if wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Morvane' >/dev/null 2>&1; then
        echo "The uninstaller left its entry in Apps & features" >&2
        exit 1
    fi
    echo "Installer and archive checked: $setup $archive"
    ;;
esac

# --- Screenshots of docs/windows.md, as a Windows player sees Morvane -----------------------------
case " $steps " in *" screenshots "*)
    wineserver -k 2>/dev/null || true
    export WINEPREFIX=$build_dir/wine-screenshots
    start_wine
    app="$WINEPREFIX/drive_c/Morvane"
    rm -rf "$app"
    mkdir -p "$app/translations"
    cp "$build_dir/morvane.exe" "$app/"
    sh "$sdk/deploy-qt-mingw.sh" "$app" >/dev/null
    cp -r template language "$app/"
    cp help/* "$app/"
    cp /usr/share/qt6/translations/qtbase_ru.qm "$app/translations/"
    game="$WINEPREFIX/drive_c/Games/Heroes of Might and Magic V"
    mkdir -p "$game/bin" "$game/profiles"
    printf 'MZ' >"$game/bin/H5_Game.exe"
    cp template/autoexec.cfg "$game/profiles/"
    wine reg add 'HKLM\SOFTWARE\Ubisoft\Heroes of Might and Magic V\1.0' /v InstallPath \
        /d 'C:\Games\Heroes of Might and Magic V' /f /reg:32 >/dev/null
    documents=$(wine reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders' /v Personal |
                tr -d '\r' | sed -n 's/.*REG_SZ *//p')
    profiles="$(winepath -u "$documents")/My Games/Heroes of Might and Magic V/Profiles"
    for name in Isabel Изабель; do
        mkdir -p "$profiles/$name"
        cp template/user.cfg template/autoexec.cfg template/input.cfg "$profiles/$name/"
    done
    shoot() { # file, language
        printf '[Main]\r\nLanguage=%s\r\nShowSplashScreen=0\r\nCurrentProfile=Isabel\r\n' "$2" >"$app/morvane.ini"
        wine 'C:\Morvane\morvane.exe' >/dev/null 2>&1 &
        xdotool search --sync --name '^Morvane v' >/dev/null
        sleep 3
        xdotool mousemove 1270 1010
        import -window root "docs/screenshots/$1.png"
        convert "docs/screenshots/$1.png" -trim +repage "docs/screenshots/$1.png"
        wineserver -k
        sleep 1
    }
    shoot windows-main-window English
    shoot windows-russian Русский
    echo "Screenshots: docs/screenshots/windows-main-window.png docs/screenshots/windows-russian.png"
    ;;
esac
