#!/bin/bash
# The shipped bash completion of morvane-cli, over made-up profiles folders of two editions.
# Usage: completion-test.sh COMPLETION-FILE MORVANE-CLI
set -u
completion=$1
cli=$2
source "$(dirname "$0")/completion-home.sh"
make_completion_home
# The add-on is the edition used by default in hof.ini.
sed 's/^Game=0/Game=1/' "$work/morvane.ini" > "$work/hof.ini"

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

ini=$work/morvane.ini
expect 'get|' ge
expect 'list|get|set|preset|presets|reset|options|run|help|' ''
expect 'gfx_resolution|' --settings "$ini" reset Player gfx_res
expect 'convenience|' presets co
expect 'hof|' --edition h
expect 'toe|' -e t
expect '--settings|' --set
expect '--log|' --lo
expect 'autosave|' --settings "$ini" get Player autos
expect 'performance|' --settings "$ini" preset Player per
expect '' --settings "$ini" preset Player performance ''

# Profiles: those of the edition the command will use, quoted as the shell reads them back.
expect 'Player|Second\ One|' --settings "$ini" get ''
expect 'Second\ One|' --settings="$ini" set S
expect 'Second\ One|' --settings "$ini" get 'Second\ O'
expect 'Second\ One|' --settings "$ini" get '"Second O'
expect 'Sir\ Knight|' --settings "$ini" --edition hof get ''
expect 'Sir\ Knight|' --settings "$ini" -e hof set S
expect 'Sir\ Knight|' --settings "$ini" --edition=hof reset ''
expect 'Sir\ Knight|' --settings "$work/hof.ini" get ''
expect 'Player|Second\ One|' --settings "$work/hof.ini" -e game get ''
# Option names after a quoted profile name, of that profile.
expect 'gfx_resolution=|' --settings "$ini" set 'Second\ One' gfx_res
expect 'autosave|' --settings "$ini" -e hof get 'Sir\ Knight' autos

# Values: a check box's on and off, a choice list's entries, typed as one word or split at "=".
expect 'gfx_resolution=|' --settings "$ini" set Player gfx_res
expect 'autosave=on|autosave=off|' --settings "$ini" set Player autosave=
expect 'gfx_quality=VeryLow|gfx_quality=VeryHigh|' --settings "$ini" set Player gfx_quality=V
expect 'Dynamic|' --settings "$ini" set Player combat_dynamic_mode = D
expect 'on|off|' --settings "$ini" set . AUTOSAVE =
expect '' --settings "$ini" set Player sound_musicvolume=
exit $((failures > 0))
