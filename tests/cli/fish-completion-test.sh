#!/bin/bash
# The shipped fish completion of morvane-cli, over made-up profiles folders of two editions; skipped
# where fish is not installed.
# Usage: fish-completion-test.sh COMPLETION-FILE MORVANE-CLI
set -u
if ! command -v fish > /dev/null; then
    echo "fish is not installed"
    exit 77
fi
completion=$(realpath "$1")
source "$(dirname "$0")/completion-home.sh"
make_completion_home
mkdir "$work/bin"
ln -s "$(realpath "$2")" "$work/bin/morvane-cli"

failures=0
# The candidates fish offers for the line $2, without their descriptions, joined by '|'.
expect() {
    local got
    got=$(PATH="$work/bin:$PATH" fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$completion" "$2" |
        cut -f1 | tr '\n' '|')
    if [[ $got != "$1" ]]; then
        echo "completing '$2': got '$got', wanted '$1'"
        failures=$((failures + 1))
    fi
}

line="morvane-cli --settings $work/morvane.ini"
expect 'get|help|list|options|preset|presets|reset|run|set|' 'morvane-cli '
expect '--edition|' 'morvane-cli --ed'
expect 'Player|Second One|' "$line get "
expect 'Sir Knight|' "$line -e hof get "
expect 'Sir Knight|' "$line --edition=hof set "
expect 'gfx_resolution=|' "$line set 'Second One' gfx_res"
expect 'gfx_quality=VeryHigh|gfx_quality=VeryLow|' "$line set Player gfx_quality=V"
expect 'autosave=off|autosave=on|' "$line set Player autosave="
expect 'autosave|' "$line reset Player autos"
expect 'performance|' "$line preset Player per"
exit $((failures > 0))
