# Sourced by the checks that run documented examples: a made-up home with one profile, Player,
# made from the templates, and a `morvane-cli` on PATH that reads its settings.
# Usage: make_example_home MORVANE-CLI TEMPLATE-FOLDER; sets $work (removed on exit) and PATH.
make_example_home() {
    local cli template
    cli=$(realpath "$1")
    template=$(realpath "$2")
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    mkdir -p "$work/bin" "$work/profiles/Player"
    cp "$template/user.cfg" "$template/autoexec.cfg" "$template/input.cfg" "$work/profiles/Player/"
    printf '[Main]\r\nProfilesPath=%s\r\nGame=0\r\n' "$work/profiles" > "$work/morvane.ini"
    # The examples name the program alone: this one reads the made-up settings.
    printf '#!/bin/sh\nexec "%s" --settings "%s" "$@"\n' "$cli" "$work/morvane.ini" > "$work/bin/morvane-cli"
    chmod +x "$work/bin/morvane-cli"
    PATH="$work/bin:$PATH"
}

# Runs the script $work/examples.sh in $work, stopping at the first command that fails; prints its
# output and returns 1 when one did.
run_examples() {
    if [[ ! -s $work/examples.sh ]]; then
        echo "no examples found in $1"
        return 1
    fi
    if ! (cd "$work" && bash -e -o pipefail examples.sh > out 2>&1); then
        echo "the examples of $1 failed:"
        cat "$work/out"
        return 1
    fi
}
