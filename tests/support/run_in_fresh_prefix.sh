#!/bin/sh
# Runs a test program in a sealed prefix (sealed_prefix.sh: no drive but C:,
# plain profile folders) made afresh from a sealed template for every run, so
# that each run starts from the same machine. For the uninstaller's tests it
# adds a link Wine cannot make from inside: C:\zkfixture\linked\data leads to
# C:\zkfixture\outside.
#   run_in_fresh_prefix.sh TEMPLATE PREFIX INSTALLER PROGRAM [FILE...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
template=$(realpath -m "$1")
prefix=$(realpath -m "$2")
shift 2

sh "$here/sealed_prefix.sh" make "$template"
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
rm -rf "$prefix"
cp -a "$template" "$prefix"
mkdir -p "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked"
ln -s "$prefix/drive_c/zkfixture/outside" "$prefix/drive_c/zkfixture/linked/data"
exec sh "$here/sealed_prefix.sh" run "$prefix" "$@"
