# Sourced by the completion checks: made-up profiles folders of two editions, the original game's
# Player and "Second One" and the add-on's "Sir Knight", and morvane.ini naming them with the
# original game as the edition used by default.
# Usage: make_completion_home; sets $work (removed on exit).
make_completion_home() {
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
    printf '[Main]\r\nProfilesPath=%s\r\nProfilesHOFPath=%s\r\nGame=0\r\n' "$work/profiles" "$work/addon" \
        > "$work/morvane.ini"
}
