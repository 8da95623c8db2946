#!/bin/bash
# The shipped bash completion of morvane-cli, over a made-up profiles folder.
# Usage: completion-test.sh COMPLETION-FILE MORVANE-CLI
set -u
completion=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/profiles/Player" "$work/profiles/Second One"
printf 'setvar autosave = 1\r\nsetvar gfx_resolution = 1024x768\r\n' > "$work/profiles/Player/user.cfg"
: > "$work/profiles/Player/autoexec.cfg"
: > "$work/profiles/Player/input.cfg"
printf '[Main]\r\nProfilesPath=%s\r\n' "$work/profiles" > "$work/morvane.ini"

# shellcheck source=/dev/null
source "$completion"
failures=0
expect() {
    local wanted=$1
    shift
    COMP_WORDS=("$cli" "$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _morvane_cli
    local got='' word
    for word in "${COMPREPLY[@]}"; do got+="$word|"; done
    if [[ $got != "$wanted" ]]; then
        echo "completing '$*': got '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

expect 'get|' ge
expect 'list|get|set|preset|presets|reset|options|run|' ''
expect 'gfx_resolution|' --settings "$work/morvane.ini" reset Player gfx_res
expect 'convenience|' presets co
expect 'hof|' --edition h
expect '--settings|' --set
expect 'Player|Second One|' --settings "$work/morvane.ini" get ''
expect 'Second One|' --settings="$work/morvane.ini" set S
expect 'gfx_resolution=|' --settings "$work/morvane.ini" set Player gfx_res
expect 'autosave|' --settings "$work/morvane.ini" get Player autos
expect 'performance|' --settings "$work/morvane.ini" preset Player per
expect '' --settings "$work/morvane.ini" preset Player performance ''
exit $((failures > 0))
