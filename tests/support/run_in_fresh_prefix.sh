#!/bin/sh
# Runs a test program in a fresh Wine prefix where programs may delete things:
#   run_in_fresh_prefix.sh TEMPLATE PREFIX PROGRAM [FILE...]
# TEMPLATE is made once (scripts/make-wine-prefix.sh); PREFIX is made anew
# from it for every run. The host's root is not a drive there (no Z:), the
# user's Desktop, Documents etc. are plain folders instead of links to the
# host's home, and the current directory is C:\. PROGRAM and the FILEs are
# copied to C:\zktools and the program runs from there. C:\zkfixture\linked\data
# is a link to C:\zkfixture\outside (Wine cannot make one from inside).
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
template=$(realpath -m "$1")
prefix=$(realpath -m "$2")
program=$3
shift 3

sh "$root/scripts/make-wine-prefix.sh" "$template"
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
rm -rf "$prefix"
cp -a "$template" "$prefix"
rm -f "$prefix/dosdevices/z:"
# Desktop, Documents, Templates ... link to the host's home, at any depth.
find "$prefix/drive_c/users" -type l | while read -r link; do
    rm "$link"
    mkdir "$link"
done
mkdir -p "$prefix/drive_c/zktools" "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked"
ln -s "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked/data"
cp "$program" "$@" "$prefix/drive_c/zktools/"

cd "$prefix/drive_c"
status=0
"$root/scripts/wine-run.sh" "$prefix" "C:\\zktools\\$(basename "$program")" || status=$?
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
exit $status
