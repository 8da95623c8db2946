# fish completion for morvane-cli: commands, options, the profiles of the edition the command will
# use, option names and the values of check boxes and choice lists.

# The words of the line before the one being completed, quoting taken off.
function __morvane_cli_words
    commandline -opc
end

# The --settings and --edition the line gives, as morvane-cli options; without --edition, the
# edition morvane-cli uses by default, which `list --json` marks.
function __morvane_cli_options
    set -l words (__morvane_cli_words)
    set -l options
    set -l edition
    for i in (seq 2 (count $words))
        switch $words[$i]
            case --settings
                set -q words[(math $i + 1)]; and set -a options --settings $words[(math $i + 1)]
            case '--settings=*'
                set -a options $words[$i]
            case --edition -e
                set -q words[(math $i + 1)]; and set edition $words[(math $i + 1)]
            case '--edition=*'
                set edition (string replace -- --edition= '' $words[$i])
        end
    end
    if test -z "$edition"
        set edition (morvane-cli $options list --json 2>/dev/null | string replace -a '},{' '}
{' | string replace -rf '.*"edition":"([a-z]*)".*"opened":true.*' '$1')
    end
    test -n "$edition"; and set -a options --edition $edition
    printf '%s\n' $options
end

# The command and its arguments so far.
function __morvane_cli_arguments
    set -l skip 0
    for word in (__morvane_cli_words)[2..-1]
        if test $skip = 1
            set skip 0
            continue
        end
        switch $word
            case --settings --edition -e --log
                set skip 1
            case '-*'
            case '*'
                echo $word
        end
    end
end

# Whether the command is one of $argv.
function __morvane_cli_command_is
    set -l arguments (__morvane_cli_arguments)
    contains -- "$arguments[1]" $argv
end

# How many arguments the command has so far.
function __morvane_cli_count
    math (count (__morvane_cli_arguments)) - 1
end

function __morvane_cli_profiles
    morvane-cli (__morvane_cli_options) list 2>/dev/null | string replace -rf '^[* ] ' ''
end

# Option names of the profile named; for set, "name=" or, once the "=" is typed, "name=value" for
# each value a check box or choice list takes.
function __morvane_cli_variables
    set -l options (__morvane_cli_options)
    set -l arguments (__morvane_cli_arguments)
    set -l token (commandline -ct)
    if test "$arguments[1]" = set; and string match -q -- '*=*' $token
        set -l variable (string split -m1 = -- $token)[1]
        morvane-cli $options options 2>/dev/null | awk -v name="$variable" '/^[^ ]/ { inside = tolower($0) == tolower(name); next }
inside && /^  kind: check box$/ { print "on"; print "off"; exit }
inside && /^  takes: one of / { list = substr($0, 17); sub(/ or its index.*$/, "", list); gsub(/, /, "\n", list); print list; exit }' | string replace -r '^' "$variable="
        return
    end
    set -l names (morvane-cli $options get $arguments[2] 2>/dev/null | string replace -rf ' = .*' '')
    if test "$arguments[1]" = set
        printf '%s=\n' $names
    else
        printf '%s\n' $names
    end
end

complete -c morvane-cli -f
complete -c morvane-cli -s e -l edition -x -a 'game hof toe' -d 'the edition'
complete -c morvane-cli -l settings -r -F -d 'the settings file to use'
complete -c morvane-cli -l log -r -F -d 'append the errors and changes to FILE'
complete -c morvane-cli -l json -d 'print JSON'
complete -c morvane-cli -l value -d 'get: print the bare values'
complete -c morvane-cli -l force -d 'save even while the game runs'
complete -c morvane-cli -l dry-run -d 'show the changes, write nothing'
complete -c morvane-cli -s h -l help -d 'show the help'
complete -c morvane-cli -l version -d 'show the version'

set -l none 'test (count (__morvane_cli_arguments)) -eq 0'
complete -c morvane-cli -n $none -a list -d 'the editions and their profiles'
complete -c morvane-cli -n $none -a get -d 'options of a profile'
complete -c morvane-cli -n $none -a set -d 'change options'
complete -c morvane-cli -n $none -a preset -d 'apply a preset'
complete -c morvane-cli -n $none -a presets -d 'the values each preset writes'
complete -c morvane-cli -n $none -a reset -d "give options the game's own values"
complete -c morvane-cli -n $none -a options -d 'describe every option'
complete -c morvane-cli -n $none -a run -d 'start the game'
complete -c morvane-cli -n $none -a help -d 'show the help'

complete -c morvane-cli -n '__morvane_cli_command_is get set preset reset; and test (__morvane_cli_count) -eq 0' \
    -a '(__morvane_cli_profiles)'
complete -c morvane-cli -n '__morvane_cli_command_is preset; and test (__morvane_cli_count) -eq 1' \
    -a 'defaults performance convenience'
complete -c morvane-cli -n '__morvane_cli_command_is presets' -a 'defaults performance convenience'
complete -c morvane-cli -n '__morvane_cli_command_is get set reset; and test (__morvane_cli_count) -ge 1' \
    -a '(__morvane_cli_variables)'
