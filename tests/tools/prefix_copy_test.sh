#!/bin/sh
# tests/support/run_in_prefix_copy.sh removes its copy after a passed run, so
# it refuses a copy that would be the template or a folder holding it, and
# leaves the template as it was. The controls: a copy beside the template
# runs its program and is gone after a pass; one whose program failed stays
# for a look, with the program's exit code. The rows work on a copy of the
# template inside WORK_DIR, so a refusal that fails costs that folder alone
# (the root is no row for that reason: "/" takes the same test as the
# template's folder).
#   prefix_copy_test.sh TEMPLATE WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
script=$here/../support/run_in_prefix_copy.sh
work=$2
rm -rf "$work"
mkdir -p "$work/holder"
work=$(cd "$work" && pwd)
# Wine's files of the copies stay linked into the template's store.
ZK_WINE_FILE_STORE=$(cd "$1/.." && pwd)/wine-files
export ZK_WINE_FILE_STORE
template=$work/holder/template
sh "$scripts/wine-files.sh" copy "$1" "$template"
fail() { echo "FAILED: $*"; }
marker="$template/.zk-ready"

# what|prefix|the program's exit code|expected exit code|whether the prefix stays after the run
rows="the template itself|$template|0|2|stays
the template's folder|$work/holder|0|2|stays
the template, written another way|$template/../template/|0|2|stays
a copy beside it (control)|$work/copy|0|0|gone
a copy whose program fails (control)|$work/failed|3|3|stays"
echo "$rows" | while IFS='|' read -r what prefix program expected after; do
    code=0
    sh "$script" "$template" "$prefix" cmd /c exit "$program" >"$work/run.log" 2>&1 || code=$?
    [ "$code" = "$expected" ] || { cat "$work/run.log"; fail "$what: exit $code, expected $expected"; }
    [ -f "$marker" ] || { fail "$what: the template lost its marker"; exit 1; }
    if [ "$after" = gone ]; then
        [ ! -e "$prefix" ] || fail "$what: the passed run's copy is still there"
    else
        [ -e "$prefix" ] || fail "$what: $prefix is gone"
    fi
    echo "ok so far: $what"
done > "$work/rows.log"
cat "$work/rows.log"
! grep -q '^FAILED' "$work/rows.log" || exit 1
# The failed run's copy was a real prefix of its own.
[ -f "$work/failed/system.reg" ] || { echo "FAILED: the failed run left no prefix to look at"; exit 1; }
rm -rf "$work"
echo "all rows passed"
