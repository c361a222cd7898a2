#!/bin/sh
# Runs a test program three times in one sealed prefix made afresh, with a
# power cut before the third run: every process of the prefix, the Wine
# server included, killed with SIGKILL at once, so that nothing saves the
# registry the server holds in memory; then a new start.
#   run_across_power_cut.sh TEMPLATE PREFIX INSTALLER PROGRAM [FILE...]
# The first run runs the tests $ZK_BEFORE_CUT selects and ends as usual (the
# server's end saves the registry). The second runs those of $ZK_CUT_TESTS,
# which stop where the cut is to fall and then make C:\zksealed\power-cut;
# the cut follows at once. The third runs those of $ZK_AFTER_CUT_TESTS, with
# %ZK_REGISTRY_UNSAVED_AT_CUT% 1 when nothing of the second run's registry
# was saved.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "$2")
GTEST_FILTER=$ZK_BEFORE_CUT ZK_KEEP_PREFIX=1 sh "$here/run_in_fresh_prefix.sh" "$@"
shift 2
signal="$prefix/drive_c/zksealed/power-cut"
rm -f "$signal"

# The prefix's processes: Wine's programs (its server among them) started for it.
prefix_processes() {
    for process in /proc/[0-9]*; do
        case $(readlink "$process/exe" 2>/dev/null) in /usr/lib/wine/*) ;; *) continue ;; esac
        if tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$prefix"; then
            echo "${process#/proc/}"
        fi
    done
}

saved=$(cat "$prefix/system.reg")
GTEST_FILTER=$ZK_CUT_TESTS sh "$here/sealed_prefix.sh" run "$prefix" "$@" &
run=$!
while [ ! -e "$signal" ] && kill -0 $run 2>/dev/null; do sleep 0.05; done
if [ ! -e "$signal" ]; then
    wait $run || true
    echo "run_across_power_cut.sh: the run ended without reaching its cut" >&2
    exit 1
fi
# shellcheck disable=SC2046  # one id a word
kill -KILL $(prefix_processes)
wait $run || true  # its programs were killed: it has no outcome of its own
# The killed are gone once the kernel has reaped them.
tries=0
while left=$(prefix_processes) && [ -n "$left" ] && [ $tries -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.05
done
if [ -n "$left" ]; then
    echo "run_across_power_cut.sh: processes $left of the prefix outlived the cut" >&2
    exit 1
fi
rm -f "$signal"
# Whether the machine's registry file is as the first run's end saved it: the
# server saves it now and then, and a save during the second run would have
# kept part of it.
unsaved=0
[ "$(cat "$prefix/system.reg")" != "$saved" ] || unsaved=1
ZK_REGISTRY_UNSAVED_AT_CUT=$unsaved GTEST_FILTER=$ZK_AFTER_CUT_TESTS sh "$here/sealed_prefix.sh" run "$prefix" "$@"
# Passed: the prefix goes, as run_in_fresh_prefix.sh removes its own.
[ "${ZK_KEEP_PREFIX:-}" = 1 ] || rm -rf "$prefix" "$prefix-drives"
