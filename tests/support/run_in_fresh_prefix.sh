#!/bin/sh
# Runs a test program in a sealed prefix (sealed_prefix.sh: no drive but C:,
# plain profile folders) made afresh from a sealed template for every run, so
# that each run starts from the same machine. For the uninstaller's tests it
# adds links Wine cannot make from inside: C:\zkfixture\linked\data leads to
# C:\zkfixture\outside, and C:\zkfixture\start-menu\<the program group's name>
# to C:\zkfixture\group-elsewhere.
#   run_in_fresh_prefix.sh [--display STATE_DIR] TEMPLATE PREFIX INSTALLER PROGRAM [FILE...]
# With --display the prefix's windows go to the X display the xvfb fixture
# started (its STATE_DIR), for programs that have to be driven windowed.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
mode=
if [ "$1" = --display ]; then
    DISPLAY=$(cat "$2/display")
    export DISPLAY
    mode=--display
    shift 2
fi
template=$(realpath -m "$1")
prefix=$(realpath -m "$2")
shift 2

sh "$here/sealed_prefix.sh" fresh "$prefix" "$template" $mode
mkdir -p "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked"
ln -s "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked/data"
mkdir -p "$prefix/drive_c/zkfixture/group-elsewhere" "$prefix/drive_c/zkfixture/start-menu"
ln -s "$prefix/drive_c/zkfixture/group-elsewhere" "$prefix/drive_c/zkfixture/start-menu/Zelkor_Dravik网吧Halvo专版"
exec sh "$here/sealed_prefix.sh" run "$prefix" "$@"
