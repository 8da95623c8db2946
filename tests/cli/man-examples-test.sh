#!/bin/bash
# Runs every example of morvane-cli(1) as the page writes it, over a made-up profile; a Steam launch
# option's %command% stands for a game that starts at once.
# Usage: man-examples-test.sh MAN-PAGE MORVANE-CLI TEMPLATE-FOLDER
set -u
page=$1
if ! command -v jq > /dev/null; then
    echo "jq is not installed: the examples that use it cannot run"
    exit 77
fi
source "$(dirname "$0")/example-home.sh"
make_example_home "$2" "$3"

# The text between .EX and .EE, roff's escapes undone.
sed -n '/^\.EX$/,/^\.EE$/{/^\.E[XE]$/d;p}' "$page" | sed -e 's/\\-/-/g' -e 's/\\\\/\\/g' \
    -e 's/&& %command%$/\&\& echo started/' > "$work/examples.sh"
run_examples "$page" || exit 1
# The examples' own output: the launch option started, the resolution put back (the performance
# preset's), the volume's range.
for line in started 800x600 '0 1 0.1'; do
    if ! grep -qx -- "$line" "$work/out"; then
        echo "the examples printed no line '$line':"
        cat "$work/out"
        exit 1
    fi
done
