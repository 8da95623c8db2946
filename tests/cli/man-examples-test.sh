#!/bin/bash
# Runs every example of morvane-cli(1) as the page writes it, over a made-up profile; a Steam launch
# option's %command% stands for a game that starts at once.
# Usage: man-examples-test.sh MAN-PAGE MORVANE-CLI TEMPLATE-FOLDER
set -u
page=$1
cli=$(realpath "$2")
template=$(realpath "$3")
if ! command -v jq > /dev/null; then
    echo "jq is not installed: the examples that use it cannot run"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/profiles/Player"
cp "$template/user.cfg" "$template/autoexec.cfg" "$template/input.cfg" "$work/profiles/Player/"
printf '[Main]\r\nProfilesPath=%s\r\nGame=0\r\n' "$work/profiles" > "$work/morvane.ini"
# The examples name the program alone: this one reads the made-up settings.
printf '#!/bin/sh\nexec "%s" --settings "%s" "$@"\n' "$cli" "$work/morvane.ini" > "$work/bin/morvane-cli"
chmod +x "$work/bin/morvane-cli"

# The text between .EX and .EE, roff's escapes undone.
sed -n '/^\.EX$/,/^\.EE$/{/^\.E[XE]$/d;p}' "$page" | sed -e 's/\\-/-/g' -e 's/\\\\/\\/g' \
    -e 's/&& %command%$/\&\& echo started/' > "$work/examples.sh"
if [[ ! -s $work/examples.sh ]]; then
    echo "no examples found in $page"
    exit 1
fi
cd "$work" || exit 1
if ! PATH="$work/bin:$PATH" bash -e -o pipefail examples.sh > out 2>&1; then
    echo "the examples failed:"
    cat out
    exit 1
fi
# The examples' own output: the launch option started, the resolution put back (the performance
# preset's), the volume's range.
for line in started 800x600 '0 1 0.1'; do
    if ! grep -qx -- "$line" out; then
        echo "the examples printed no line '$line':"
        cat out
        exit 1
    fi
done
