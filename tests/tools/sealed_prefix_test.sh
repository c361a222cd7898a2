#!/bin/sh
# The prefixes the wizard's test and the demo install in have no drive but C:
# (Y: a second name of it) and the small drives of their own, as Windows sees
# them from inside: a script started there lists every letter that answers.
# The controls: a prefix with a way out to the host is refused, and nothing
# was started in it: an ordinary prefix (Z: the host's root), and a sealed one
# spoilt at one place each, among them small drives that only look like the
# run's own (a plain folder, a tmpfs of the host's, one mounted elsewhere and
# linked, or bound in a second time), drives a run cannot have, and a fresh
# prefix where the template is.
#   sealed_prefix_test.sh TEMPLATE DISPLAY_TEMPLATE WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
support=$(cd "$here/../support" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
template=$1
display_template=$2
work=$3
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
# Wine's files of the copies stay linked into the templates' store.
ZK_WINE_FILE_STORE=$(cd "$template/.." && pwd)/wine-files
export ZK_WINE_FILE_STORE
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
mounts=
clean_up() {
    for mount in $mounts; do umount "$mount" 2>/dev/null || true; done
    [ ! -d "$work/xvfb" ] || sh "$support/xvfb_fixture.sh" stop "$work/xvfb" -
}
trap clean_up EXIT
own_tmpfs() { mkdir -p "$1" && mount -t tmpfs -o size=1m tmpfs "$1" && mounts="$1 $mounts"; }

# The letters that answer inside, on one line ("C: Y:").
printf '@echo off\r\nfor %%%%d in (A B C D E F G H I J K L M N O P Q R S T U V W X Y Z) do if exist %%%%d:\\nul echo drive %%%%d:\r\n' \
    > "$work/drives.cmd"
letters() { grep '^drive ' "$1" | tr -d '\r' | cut -d' ' -f2 | tr '\n' ' ' | sed 's/ $//'; }
expect_letters() {  # expect_letters WHAT LOG CODE EXPECTED
    if [ "$3" != 0 ]; then cat "$2"; fail "$1: exit $3"; return; fi
    got=$(letters "$2")
    [ "$got" = "$4" ] || { cat "$2"; fail "$1: drives '$got', expected '$4'"; return; }
    echo "ok: $1: $got"
}

# The wizard's test: a fresh copy of the display template, X: 20 MiB of its own.
code=0
sh "$support/run_in_fresh_prefix.sh" --display --small-drive=x:20 "$display_template" "$work/wizard" \
    "$work/drives.cmd" "$work/drives.cmd" >"$work/wizard.log" 2>&1 || code=$?
expect_letters "the wizard test's prefix" "$work/wizard.log" $code "C: X: Y:"
# Two drives of its own, each a letter of its own.
code=0
sh "$support/run_in_fresh_prefix.sh" --small-drive=x:20 --small-drive=w:22 "$template" "$work/two" \
    "$work/drives.cmd" "$work/drives.cmd" >"$work/two.log" 2>&1 || code=$?
expect_letters "a prefix with two small drives" "$work/two.log" $code "C: W: X: Y:"
# The demo's silent install, its wizard tour (as the wizard's test, no drive),
# and its wizard on the user's display (here one of the test's own).
code=0
{ sh "$support/sealed_prefix.sh" make "$work/demo" && sh "$support/sealed_prefix.sh" start "$work/demo" "$work/drives.cmd"; } \
    >"$work/demo.log" 2>&1 || code=$?
expect_letters "the demo's prefix" "$work/demo.log" $code "C: Y:"
code=0
sh "$support/run_in_fresh_prefix.sh" --display "$work/demo-gui-template" "$work/demo-tour" \
    "$work/drives.cmd" "$work/drives.cmd" >"$work/demo-tour.log" 2>&1 || code=$?
expect_letters "the demo's wizard tour prefix" "$work/demo-tour.log" $code "C: Y:"
sh "$support/xvfb_fixture.sh" start "$work/xvfb" -
code=0
{ DISPLAY=$(cat "$work/xvfb/display")
  export DISPLAY
  sh "$support/sealed_prefix.sh" make "$work/demo-gui" --display &&
  sh "$support/sealed_prefix.sh" start "$work/demo-gui" "$work/drives.cmd"; } >"$work/demo-gui.log" 2>&1 || code=$?
expect_letters "the demo's wizard prefix on a display" "$work/demo-gui.log" $code "C: Y:"

# Drives a run cannot have: C: and Y: are the prefix's own, a size is whole
# MiB, a letter comes once. Each is refused before a prefix is made.
bad_drive() {  # bad_drive WHAT OPTION...
    what=$1
    shift
    code=0
    sh "$support/run_in_fresh_prefix.sh" "$@" "$template" "$work/bad-drive" \
        "$work/drives.cmd" "$work/drives.cmd" >"$work/bad-drive.log" 2>&1 || code=$?
    if [ $code = 2 ] && [ ! -e "$work/bad-drive" ] && ! grep -q '^drive ' "$work/bad-drive.log"; then
        echo "ok: refused drive $what"
    else
        cat "$work/bad-drive.log"
        fail "drive $what: exit $code"
    fi
}
for spec in c:20 y:3 x:0 x:05 x:20g x:-1 x: :20 "x:2 0" X:20 x:20:30; do
    bad_drive "$spec" "--small-drive=$spec"
done
bad_drive "x: twice" --small-drive=x:20 --small-drive
[ -z "$(ls -d "$work"/bad-drive* 2>/dev/null | grep -v 'bad-drive.log$')" ] || fail "a refused drive left a prefix or a drive"

# A prefix made afresh is removed first: never the template, nor a folder
# holding it. The rows give a copy of the template, so a refusal that fails
# costs that copy alone.
mkdir -p "$work/holder"
sh "$scripts/wine-files.sh" copy "$template" "$work/holder/template"
for given in "$work/holder/template" "$work/holder" "$work/holder/template/../template/"; do
    code=0
    sh "$support/run_in_fresh_prefix.sh" "$work/holder/template" "$given" \
        "$work/drives.cmd" "$work/drives.cmd" >"$work/holder.log" 2>&1 || code=$?
    if [ $code = 2 ] && [ -f "$work/holder/template/.zk-ready" ] && ! grep -q '^drive ' "$work/holder.log"; then
        echo "ok: refused a fresh prefix at $given"
    else
        cat "$work/holder.log"
        fail "a fresh prefix at $given: exit $code"
    fi
done

# Refused, and nothing started. Each row spoils a fresh sealed copy (its
# path in $p) with a shell command.
refused() {  # refused WHAT: the start in $p refused
    code=0
    sh "$support/sealed_prefix.sh" start "$p" "$work/drives.cmd" >"$work/refused.log" 2>&1 || code=$?
    if [ $code = 1 ] && grep -q 'not running' "$work/refused.log" && ! grep -q '^drive ' "$work/refused.log"; then
        echo "ok: refused: $1"
    else
        cat "$work/refused.log"
        fail "$1: exit $code, not refused"
    fi
}
p=$work/ordinary
sh "$scripts/make-wine-prefix.sh" "$p" >/dev/null
refused "an ordinary prefix (Z: the host's root)"
rows='Z: back, onto the root|ln -s / "$p/dosdevices/z:"
Y: onto the root|rm "$p/dosdevices/y:"; ln -s / "$p/dosdevices/y:"
Y: missing|rm "$p/dosdevices/y:"
C: onto the root|rm "$p/dosdevices/c:"; ln -s / "$p/dosdevices/c:"
a letter leading nowhere|ln -s /nonexistent "$p/dosdevices/d:"
an upper-case letter onto the root|ln -s / "$p/dosdevices/Z:"
a profile folder onto the host home|rm -rf "$p/drive_c/users/Public/Desktop"; ln -s /root "$p/drive_c/users/Public/Desktop"
X: a plain folder in the drive place|mkdir -p "$p-drives/x"; ln -s "$p-drives/x" "$p/dosdevices/x:"
X: the host tmpfs /dev/shm through a link in the drive place|mkdir -p "$p-drives"; ln -s /dev/shm "$p-drives/x"; ln -s "$p-drives/x" "$p/dosdevices/x:"
X: a tmpfs mounted elsewhere, its place a link|own_tmpfs "$work/elsewhere"; ln -s "$work/elsewhere" "$p-drives"; ln -s "$p-drives/x" "$p/dosdevices/x:"
X: a tmpfs mounted elsewhere, linked straight|own_tmpfs "$work/elsewhere2"; ln -s "$work/elsewhere2" "$p/dosdevices/x:"
X: a tmpfs bound in from elsewhere|own_tmpfs "$work/shared"; mkdir -p "$p-drives/x"; mount --bind "$work/shared" "$p-drives/x"; mounts="$p-drives/x $mounts"; ln -s "$p-drives/x" "$p/dosdevices/x:"'
n=0
echo "$rows" | while IFS='|' read -r what spoil; do
    n=$((n + 1))
    p=$work/spoilt-$n
    sh "$support/sealed_prefix.sh" fresh "$p" "$template" >/dev/null
    eval "$spoil"
    refused "$what"
    for mount in $mounts; do umount "$mount" 2>/dev/null || true; done
    mounts=
done > "$work/rows.log"
cat "$work/rows.log"
! grep -q '^FAILED' "$work/rows.log" || failures=$((failures + 1))
# The control of the control: the same start in an unspoilt copy runs.
p=$work/unspoilt
sh "$support/sealed_prefix.sh" fresh "$p" "$template" >/dev/null
code=0
sh "$support/sealed_prefix.sh" start "$p" "$work/drives.cmd" >"$work/unspoilt.log" 2>&1 || code=$?
expect_letters "an unspoilt copy (control)" "$work/unspoilt.log" $code "C: Y:"

if [ $failures -eq 0 ]; then
    clean_up
    trap - EXIT
    rm -rf "$work"
    echo "sealed_prefix_test: all passed"
fi
exit $failures
