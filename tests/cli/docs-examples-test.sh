#!/bin/bash
# Runs, as written, every shell block of the README and the docs/ pages that is marked as runnable:
# a ```sh block right after a line "<!-- runnable -->". They run over a made-up profile, Player;
# a Steam launch option's %command% stands for a game that starts at once.
# Usage: docs-examples-test.sh MORVANE-CLI TEMPLATE-FOLDER MARKDOWN-FILE...
set -u
source "$(dirname "$0")/example-home.sh"
make_example_home "$1" "$2"
shift 2
status=0
for page in "$@"; do
    awk '/^<!-- runnable -->$/ { marked = 1; next }
         marked && /^```sh$/ { inside = 1; marked = 0; next }
         inside && /^```$/ { inside = 0; next }
         inside { print; next }
         { marked = 0 }' "$page" | sed -e 's/; %command%$/; echo started/' \
        -e 's/&& %command%$/\&\& echo started/' > "$work/examples.sh"
    [[ -s $work/examples.sh ]] || continue
    echo "$(basename "$page"): $(wc -l < "$work/examples.sh") lines"
    run_examples "$page" || status=1
done
# Marking nothing would make this check pass without running anything.
if ! grep -qx '<!-- runnable -->' "$@"; then
    echo "no block is marked runnable"
    status=1
fi
exit $status
