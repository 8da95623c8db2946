#!/bin/bash
# The shipped zsh completion of morvane-cli, over made-up profiles folders of two editions; zsh's
# compadd and compset are stood in for by functions that print what would be offered. Skipped
# where zsh is not installed.
# Usage: zsh-completion-test.sh COMPLETION-FILE MORVANE-CLI
set -u
if ! command -v zsh > /dev/null; then
    echo "zsh is not installed"
    exit 77
fi
completion=$(realpath "$1")
cli=$(realpath "$2")
source "$(dirname "$0")/completion-home.sh"
make_completion_home
mkdir "$work/functions"
cp "$completion" "$work/functions/_morvane-cli"

failures=0
# What the completion offers for the words after the program, the last one being completed,
# joined by '|'.
expect() {
    local wanted=$1 got
    shift
    got=$(zsh -f -c '
        compadd() {
            local suffix="" item
            while [[ $1 == -* && $1 != -- ]]; do
                [[ $1 == -S ]] && { suffix=$2; shift; }
                shift
            done
            [[ $1 == -- ]] && shift
            for item in "$@"; do [[ $item == ${PREFIX}* ]] && print -r -- "$IPREFIX$item$suffix"; done
        }
        compset() { [[ $1 == -P && $PREFIX == *=* ]] && { IPREFIX=${PREFIX%%=*}=; PREFIX=${PREFIX#*=}; } }
        _files() { print -r -- "(files)"; }
        fpath=("$1" $fpath)
        autoload -Uz _morvane-cli
        shift
        words=("$@")
        CURRENT=$#words
        PREFIX=$words[CURRENT]
        IPREFIX=""
        _morvane-cli' zsh "$work/functions" "$cli" "$@" | tr '\n' '|')
    if [[ $got != "$wanted" ]]; then
        echo "completing '$*': got '$got', wanted '$wanted'"
        failures=$((failures + 1))
    fi
}

ini=$work/morvane.ini
expect 'list|get|set|preset|presets|reset|options|run|help|' ''
expect 'hof|' --edition h
expect '(files)|' --log ''
expect 'Player|Second One|' --settings "$ini" get ''
expect 'Sir Knight|' --settings "$ini" -e hof set ''
expect 'Sir Knight|' --settings="$ini" --edition=hof get S
expect 'gfx_resolution=|' --settings "$ini" set 'Second\ One' gfx_res
expect 'autosave|' --settings "$ini" reset Player auto
expect 'autosave=on|autosave=off|' --settings "$ini" set Player autosave=
expect 'gfx_quality=VeryLow|gfx_quality=VeryHigh|' --settings "$ini" set Player gfx_quality=V
expect 'performance|' --settings "$ini" preset Player p
exit $((failures > 0))
