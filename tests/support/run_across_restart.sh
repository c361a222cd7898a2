#!/bin/sh
# Runs a test program twice in one sealed prefix made afresh, with Wine's
# restart between the runs: the Wine server ends, and the next start performs
# the deletions marked for the restart. The first run runs the tests that
# $ZK_BEFORE_RESTART selects, the second those of $ZK_AFTER_RESTART_TESTS,
# with %ZK_AFTER_RESTART% set.
#   run_across_restart.sh TEMPLATE PREFIX INSTALLER PROGRAM [FILE...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
prefix=$(realpath -m "$2")
GTEST_FILTER=$ZK_BEFORE_RESTART ZK_KEEP_PREFIX=1 sh "$here/run_in_fresh_prefix.sh" "$@"
shift 2
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
GTEST_FILTER=$ZK_AFTER_RESTART_TESTS ZK_AFTER_RESTART=1 sh "$here/sealed_prefix.sh" run "$prefix" "$@"
# Passed: the prefix goes, as run_in_fresh_prefix.sh removes its own.
[ "${ZK_KEEP_PREFIX:-}" = 1 ] || rm -rf "$prefix"
