#!/bin/sh
# The guest's scripts remove and rewrite folders they are handed, so they
# refuse folders that are not theirs and leave them as they were:
# scripts/vm-guest.sh build a folder that holds anything but a guest,
# vm-guest.sh run a share without a job, tests/guest/run_pe32.sh a work
# folder that is no earlier run's share. The controls: an empty work folder
# and an earlier run's share are made into a share (the run then stops for
# want of a guest, before any boot). No row starts QEMU.
#   vm_refusals_test.sh WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
work=$1
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
fail() { echo "FAILED: $*"; }
# A folder of someone else's: one file that must survive.
foreign() {
    mkdir -p "$1"
    echo keep > "$1/keep.txt"
}
files="$work/files"
echo "$root/scripts/vm-guest.sh" > "$files"

# what|command|expected exit code|folder that must keep keep.txt, or - |file the run must have made, or -
rows="guest folder that holds other files|sh $root/scripts/vm-guest.sh build $work/foreign-guest|1|$work/foreign-guest|-
share without a job|sh $root/scripts/vm-guest.sh run $work/no-guest $work/foreign-share|1|$work/foreign-share|-
work folder that is no share|sh $here/../guest/run_pe32.sh $work/no-guest $work/foreign-work win32 $files $work/shots -- x|2|$work/foreign-work|-
empty work folder (control)|sh $here/../guest/run_pe32.sh $work/no-guest $work/empty win32 $files $work/shots -- x|1|-|$work/empty/rows
earlier share (control)|sh $here/../guest/run_pe32.sh $work/no-guest $work/earlier win32 $files $work/shots -- x|1|-|$work/earlier/job.sh"
foreign "$work/foreign-guest"
foreign "$work/foreign-share"
foreign "$work/foreign-work"
mkdir -p "$work/empty" "$work/no-guest"
mkdir -p "$work/earlier" && touch "$work/earlier/rows" "$work/earlier/old-output"
echo "$rows" | while IFS='|' read -r what command expected kept made; do
    code=0
    $command >"$work/run.log" 2>&1 || code=$?
    [ "$code" = "$expected" ] || { cat "$work/run.log"; fail "$what: exit $code, expected $expected"; }
    [ "$kept" = - ] || [ "$(cat "$kept/keep.txt" 2>/dev/null)" = keep ] || fail "$what: $kept/keep.txt changed"
    [ "$kept" = - ] || [ "$(ls -A "$kept")" = keep.txt ] || fail "$what: $kept got files: $(ls -A "$kept")"
    [ "$made" = - ] || [ -f "$made" ] || fail "$what: no $made"
    echo "ok so far: $what"
done > "$work/rows.log"
cat "$work/rows.log"
! grep -q '^FAILED' "$work/rows.log" || exit 1
[ ! -e "$work/earlier/old-output" ] || { echo "FAILED: the earlier share's output stayed"; exit 1; }
rm -rf "$work"
echo "all rows passed"
