#!/bin/bash
# The shipped bash completion of morvane-cli, over made-up profiles folders of two editions.
# Usage: completion-test.sh COMPLETION-FILE MORVANE-CLI
set -u
completion=$1
cli=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/profiles/Player" "$work/profiles/Second One" "$work/addon/Sir Knight"
printf 'setvar autosave = 1\r\nsetvar gfx_resolution = 1024x768\r\n' > "$work/profiles/Player/user.cfg"
: > "$work/profiles/Player/autoexec.cfg"
: > "$work/profiles/Player/input.cfg"
cp "$work/profiles/Player/"* "$work/profiles/Second One/"
cp "$work/profiles/Player/user.cfg" "$work/addon/Sir Knight/user_a1.cfg"
: > "$work/addon/Sir Knight/autoexec_a1.cfg"
: > "$work/addon/Sir Knight/input_a1.cfg"
# The original game is the edition used by default here, the add-on in hof.ini.
printf '[Main]\r\nProfilesPath=%s\r\nProfilesHOFPath=%s\r\nGame=0\r\n' "$work/profiles" "$work/addon" > "$work/morvane.ini"
printf '[Main]\r\nProfilesPath=%s\r\nProfilesHOFPath=%s\r\nGame=1\r\n' "$work/profiles" "$work/addon" > "$work/hof.ini"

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
