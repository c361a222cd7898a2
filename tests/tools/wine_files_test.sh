#!/bin/sh
# scripts/wine-files.sh on small stand-in prefixes: Wine's files are shared
# with the store and between copies, everything else gets bytes of its own,
# and a write into a shared file through any prefix is caught.
#   wine_files_test.sh WORK_DIR
set -eu
script=$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-files.sh
work=$1
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
failures=0
expect() {  # expect WHAT COMMAND...: the command succeeds
    if "$@"; then echo "ok: $1 ${2:-}"; else echo "FAILED: $*"; failures=$((failures + 1)); fi
}
refused() {  # refused COMMAND...: the command fails
    if "$@" 2>"$work/refusal"; then echo "FAILED (not refused): $*"; failures=$((failures + 1)); else echo "ok: refused $*"; fi
}
links() { stat -c %h "$1"; }
same_inode() { [ "$(stat -c %i "$1")" = "$(stat -c %i "$2")" ]; }

stand_in_prefix() {
    mkdir -p "$1/drive_c/windows/system32" "$1/dosdevices"
    echo "library $2" >"$1/drive_c/windows/system32/shared.dll"
    echo "[windows]" >"$1/drive_c/windows/win.ini"
    echo "registry" >"$1/system.reg"
    ln -s ../drive_c "$1/dosdevices/c:"
}
stand_in_prefix "$work/template" same
stand_in_prefix "$work/other" same
sh "$script" share "$work/template"
sh "$script" share "$work/other"
dll=drive_c/windows/system32/shared.dll
expect test "$(links "$work/template/$dll")" = 3      # the store, template and other: one file
expect test "$(links "$work/template/drive_c/windows/win.ini")" = 1

sh "$script" copy "$work/template" "$work/copy"
expect same_inode "$work/copy/$dll" "$work/template/$dll"
for own in drive_c/windows/win.ini system.reg; do
    expect test "$(links "$work/copy/$own")" = 1
    expect cmp -s "$work/copy/$own" "$work/template/$own"
done
expect test "$(readlink "$work/copy/dosdevices/c:")" = ../drive_c
echo "changed" >"$work/copy/drive_c/windows/win.ini"
expect test "$(cat "$work/template/drive_c/windows/win.ini")" = "[windows]"
expect sh "$script" check "$work/copy"

# Copies of one template are made side by side: a file of the template that
# another copy has just linked is still given bytes of the copy's own.
ln "$work/template/drive_c/windows/win.ini" "$work/linked by another copy"
sh "$script" copy "$work/template" "$work/copy beside"
expect test "$(links "$work/copy beside/drive_c/windows/win.ini")" = 1
expect same_inode "$work/copy beside/$dll" "$work/template/$dll"

# A program that writes into a shared library through the copy: every
# prefix would see it, and the check says where.
echo "overwritten" >"$work/copy/$dll"
refused sh "$script" check "$work/copy"
expect grep -q "shared.dll" "$work/refusal"
refused sh "$script" copy "$work/template" "$work/second copy"

[ $failures -eq 0 ] && echo "wine_files_test: all passed" && rm -rf "$work"
exit $failures
