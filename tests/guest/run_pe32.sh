#!/bin/sh
# Runs end-to-end test programs of the shipping PE32 build in one boot of the
# guest (scripts/vm-guest.sh), each in a sealed prefix made afresh from the
# guest's templates, as the host's tests run theirs:
#   run_pe32.sh GUEST WORK ARCH FILES ARTIFACTS -- ROW...
# ARCH is wow64 (a 64-bit Windows, the programs under WoW64) or win32 (a
# 32-bit Windows). FILES lists the files handed in, one a line, the installer
# first (the test programs, the uninstaller, the stand-ins they start): all
# are copied beside each program, in C:\zksealed. Each ROW is
# PROGRAM|FILTER|DISPLAY|ENVIRONMENT: a test program's name, the GoogleTest
# filter of the rows it runs, "display" for a run on a display of its own,
# and further environment (NAME=VALUE, separated by ","). WORK is the boot's
# share; screenshots the rows save are copied to ARTIFACTS/PROGRAM.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
guest=$1 work=$(realpath -m "$2") arch=$3 files=$4 artifacts=$5
shift 5
case $arch in wow64 | win32) ;; *) echo "run_pe32.sh: ARCH is wow64 or win32, not $arch" >&2; exit 2 ;; esac
[ "${1:-}" = -- ] && [ $# -gt 1 ] || { echo "run_pe32.sh: no rows after --" >&2; exit 2; }
shift
# WORK is made afresh: only an earlier run's share (it has rows) goes.
if [ -e "$work" ] && [ ! -f "$work/rows" ] && [ -n "$(ls -A "$work")" ]; then
    echo "run_pe32.sh: $work is not an earlier run's share: not removing it" >&2
    exit 2
fi
rm -rf "$work"
mkdir -p "$work/bin" "$work/scripts" "$work/tests/support" "$work/out"
while IFS= read -r file; do
    cp "$file" "$work/bin/"
done < "$files"
basename "$(head -n 1 "$files")" > "$work/installer"
for row in "$@"; do echo "$row"; done > "$work/rows"
echo "$arch" > "$work/arch"
cp "$root"/scripts/*.sh "$work/scripts/"
cp "$root"/tests/support/*.sh "$work/tests/support/"
cp "$here/pe32_job.sh" "$work/job.sh"
status=0
sh "$root/scripts/vm-guest.sh" run "$guest" "$work" || status=$?
cat "$work/job.log" 2>/dev/null || true
for shots in "$work"/out/*-artifacts; do
    [ -d "$shots" ] || continue
    name=$(basename "$shots" -artifacts)
    mkdir -p "$artifacts/$name"
    cp "$shots"/* "$artifacts/$name/"
done
exit $status
