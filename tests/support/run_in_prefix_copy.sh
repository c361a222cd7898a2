#!/bin/sh
# Runs a test program that changes the machine (the registry, Program Files,
# install.log, links, files marked for the next start) in a prefix of its
# own, a copy of TEMPLATE made afresh for the run: such programs then run side
# by side instead of one at a time in the shared test prefix, and each starts
# from the same machine.
#   run_in_prefix_copy.sh TEMPLATE PREFIX PROGRAM [ARGUMENTS...]
# Unlike the sealed prefixes, the copy keeps Z: (the test programs name the
# installer there). A prefix whose run passed is removed; a failed run's
# stays for a look, as does any with ZK_KEEP_PREFIX=1.
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
template=$(realpath -m "$1")
prefix=$(realpath -m "$2")
shift 2
[ -f "$template/.zk-ready" ] || { echo "run_in_prefix_copy.sh: $template is no finished prefix" >&2; exit 1; }
# The copy is removed after the run: never the template, nor a folder above it.
case $template/ in
    "${prefix%/}"/*) echo "run_in_prefix_copy.sh: $prefix would hold the template" >&2; exit 2 ;;
esac
mkdir -p "$(dirname "$prefix")"
sh "$root/scripts/wine-files.sh" copy "$template" "$prefix"
status=0
"$root/scripts/wine-run.sh" "$prefix" "$@" || status=$?
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
if [ $status -eq 0 ] && [ "${ZK_KEEP_PREFIX:-}" != 1 ]; then
    rm -rf "$prefix"
fi
exit $status
