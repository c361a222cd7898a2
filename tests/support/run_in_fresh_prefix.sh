#!/bin/sh
# Runs a test program in a sealed prefix (sealed_prefix.sh: no drive but C:,
# plain profile folders) made afresh from a sealed template for every run, so
# that each run starts from the same machine. For the uninstaller's tests it
# adds links Wine cannot make from inside: C:\zkfixture\linked\data leads to
# C:\zkfixture\outside, and C:\zkfixture\start-menu\<the program group's name>
# to C:\zkfixture\group-elsewhere.
#   run_in_fresh_prefix.sh [--display] [--small-drive[=LETTER:SIZE]]... [--program-files DIR] TEMPLATE PREFIX INSTALLER PROGRAM [FILE...]
# With --display the prefix's windows go to an X display of the run's own
# (an Xvfb started for it by xvfb_fixture.sh, its state in PREFIX-xvfb, and
# stopped after it), for programs that have to be driven windowed: runs side
# by side never share a screen or a pointer.
# With --small-drive the prefix gets X:, an empty drive of exactly 22 MiB (a
# tmpfs of its own, mounted for the run and unmounted after it; needs root);
# --small-drive=LETTER:SIZE gets LETTER: of SIZE MiB instead (x:20), and the
# option may come more than once. C: and Y: (the prefix's second letter onto
# its own C:) are no letters for one.
# With --program-files DIR the machine's Program Files folder is DIR: the
# registry value a program started from here takes %ProgramFiles% from, and
# hands down to every program it starts (Wine gives them its own value, not
# one the program sets later).
# A prefix whose run passed is removed (it may hold several copies of the
# installer); a failed run's stays for a look, as does any with ZK_KEEP_PREFIX=1.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
mode=
drives=
programfiles=
# add_drive LETTER:SIZE, checked before anything is mounted.
add_drive() {
    letter=${1%%:*} size=${1#*:}
    case $letter:$size in
        [abd-xz]:[1-9] | [abd-xz]:[1-9]*[0-9]) ;;
        *) echo "run_in_fresh_prefix.sh: $1: a drive is LETTER:SIZE in whole MiB, the letter not c or y" >&2; exit 2 ;;
    esac
    case $size in *[!0-9]*) echo "run_in_fresh_prefix.sh: $1: the size is in whole MiB" >&2; exit 2 ;; esac
    case " $drives " in *" $letter:"*) echo "run_in_fresh_prefix.sh: $letter: given twice" >&2; exit 2 ;; esac
    drives="$drives $1"
}
while :; do
    case $1 in
        --display) mode=--display; shift ;;
        --small-drive) add_drive x:22; shift ;;
        --small-drive=*) add_drive "${1#--small-drive=}"; shift ;;
        --program-files) programfiles=$2; shift 2 ;;
        *) break ;;
    esac
done
template=$(realpath -m "$1")
prefix=$(realpath -m "$2")
shift 2

# The run's display ends with it; its log stays only after a failed run.
stop_display() {
    status=$?
    sh "$here/xvfb_fixture.sh" stop "$prefix-xvfb" -
    [ $status -ne 0 ] || rm -rf "$prefix-xvfb"
}
if [ -n "$mode" ]; then
    trap stop_display EXIT
    sh "$here/xvfb_fixture.sh" start "$prefix-xvfb" -
    DISPLAY=$(cat "$prefix-xvfb/display")
    export DISPLAY
fi
sh "$here/sealed_prefix.sh" fresh "$prefix" "$template" $mode
if [ -n "$programfiles" ]; then
    python3 - "$prefix/system.reg" "$programfiles" <<'EOF'
import sys
path, folder = sys.argv[1], sys.argv[2]
with open(path, encoding="latin-1") as f:
    text = f.read()
usual = '"ProgramFilesDir"="C:\\\\Program Files"\n'  # backslashes doubled in the file
if text.count(usual) != 1:
    sys.exit("run_in_fresh_prefix.sh: not one ProgramFilesDir value of the usual kind in " + path)
text = text.replace(usual, '"ProgramFilesDir"="%s"\n' % folder.replace("\\", "\\\\"))
with open(path, "w", encoding="latin-1") as f:
    f.write(text)
EOF
fi
mkdir -p "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked"
ln -s "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked/data"
mkdir -p "$prefix/drive_c/zkfixture/group-elsewhere" "$prefix/drive_c/zkfixture/start-menu"
# The program group of the edition under test (ZK_PROGRAM_GROUP, its DisplayName), linked elsewhere.
[ -z "${ZK_PROGRAM_GROUP:-}" ] \
    || ln -s "$prefix/drive_c/zkfixture/group-elsewhere" "$prefix/drive_c/zkfixture/start-menu/$ZK_PROGRAM_GROUP"
# The drives of an earlier run that ended before it unmounted them go first.
for drive in "$prefix-drives"/*; do
    if mountpoint -q "$drive"; then umount "$drive"; fi
done
for spec in $drives; do
    letter=${spec%%:*}
    drive="$prefix-drives/$letter"
    mkdir -p "$drive"
    mount -t tmpfs -o "size=${spec#*:}m" tmpfs "$drive"
    ln -s "$drive" "$prefix/dosdevices/$letter:"
done
status=0
sh "$here/sealed_prefix.sh" run "$prefix" "$@" || status=$?
for spec in $drives; do
    letter=${spec%%:*}
    rm -f "$prefix/dosdevices/$letter:"
    umount "$prefix-drives/$letter" || status=1
done
if [ $status -eq 0 ] && [ "${ZK_KEEP_PREFIX:-}" != 1 ]; then
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    rm -rf "$prefix" "$prefix-drives"
fi
exit $status
