#compdef morvane-cli
# zsh completion for morvane-cli: commands, options, the profiles of the edition the command will
# use, option names and the values of check boxes and choice lists.

local cli=${words[1]} word value edition='' i
local -a options arguments candidates

# The command, its arguments, the edition named and the settings file, as the command will get
# them (the line's quoting taken off).
for ((i = 2; i < CURRENT; i++)); do
    word=${words[i]}
    case $word in
        (--edition|-e|--settings|--log)
            value=${(Q)words[i + 1]}
            ((i++)) ;;
        (--edition=*|--settings=*|--log=*)
            value=${(Q)word#*=}
            word=${word%%=*} ;;
        (-*) continue ;;
        (*)
            arguments+=("${(Q)word}")
            continue ;;
    esac
    case $word in
        (--edition|-e) edition=$value ;;
        (--settings) options+=(--settings "${value/#\~/$HOME}") ;;
    esac
done

case ${words[CURRENT - 1]} in
    (--edition|-e)
        compadd -- game hof toe
        return ;;
    (--settings|--log)
        _files
        return ;;
esac
if [[ $PREFIX == -* ]]; then
    compadd -- --edition -e --settings --log --json --value --force --dry-run --help -h --version
    return
fi
if ((${#arguments} == 0)); then
    compadd -- list get set preset presets reset options run help
    return
fi
# Without --edition the commands use the edition Morvane would open, which list --json marks.
if [[ -z $edition ]]; then
    edition=$("$cli" "${options[@]}" list --json 2> /dev/null | sed 's/},{/}\n{/g' |
        sed -n 's/.*"edition":"\([a-z]*\)".*"opened":true.*/\1/p')
fi
[[ -n $edition ]] && options+=(--edition "$edition")

case ${arguments[1]} in
    (presets)
        compadd -- defaults performance convenience ;;
    (get|set|preset|reset)
        if ((${#arguments} == 1)); then
            candidates=("${(@f)$("$cli" "${options[@]}" list 2> /dev/null | sed -n 's/^[* ] //p')}")
            compadd -- "${(@)candidates:#}"
        elif [[ ${arguments[1]} == preset ]]; then
            ((${#arguments} == 2)) && compadd -- defaults performance convenience
        elif [[ ${arguments[1]} == set && $PREFIX == *=* ]]; then
            # The values a check box or a choice list takes, after "variable=".
            candidates=("${(@f)$("$cli" "${options[@]}" options 2> /dev/null | awk -v name="${PREFIX%%=*}" '/^[^ ]/ { inside = tolower($0) == tolower(name); next }
inside && /^  kind: check box$/ { print "on"; print "off"; exit }
inside && /^  takes: one of / { list = substr($0, 17); sub(/ or its index.*$/, "", list); gsub(/, /, "\n", list); print list; exit }')}")
            compset -P '*='
            compadd -- "${(@)candidates:#}"
        else
            candidates=("${(@f)$("$cli" "${options[@]}" get "${arguments[2]}" 2> /dev/null | sed -n 's/ = .*//p')}")
            if [[ ${arguments[1]} == set ]]; then
                compadd -S '=' -- "${(@)candidates:#}"
            else
                compadd -- "${(@)candidates:#}"
            fi
        fi ;;
esac
