#!/bin/sh
# tests/support/xvfb_fixture.sh started several times at once, as CTest
# starts its two display fixtures: each gets a display of its own, held by
# the Xvfb whose process id it noted, and stop ends that one alone.
#   xvfb_fixture_test.sh WORK_DIR
set -eu
fixture=$(cd "$(dirname "$0")/../support" && pwd)/xvfb_fixture.sh
work=$1
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
ended() {  # ended PID: whether the process is gone (or a zombie) within 5 s
    tries=50
    while [ $tries -gt 0 ]; do
        state=$(ps -o stat= -p "$1" 2>/dev/null || true)
        case $state in "" | Z*) return 0 ;; esac
        sleep 0.1
        tries=$((tries - 1))
    done
    return 1
}

for round in 1 2 3; do
    for i in 1 2 3 4; do sh "$fixture" start "$work/$round-$i" - & done
    wait
    displays=$(cat "$work/$round"-*/display | sort)
    [ "$(echo "$displays" | uniq | wc -l)" = 4 ] || fail "round $round: four starts got displays $(echo $displays)"
    for i in 1 2 3 4; do
        n=$(tr -d : <"$work/$round-$i/display")
        [ "$(tr -d ' \n' <"/tmp/.X$n-lock")" = "$(cat "$work/$round-$i/xvfb.pid")" ] ||
            fail "round $round: start $i noted a process that does not hold :$n"
    done
    pids=$(cat "$work/$round"-*/xvfb.pid)
    for i in 1 2 3 4; do sh "$fixture" stop "$work/$round-$i" -; done
    for pid in $pids; do
        ended "$pid" || fail "round $round: Xvfb $pid still runs 5 s after stop"
    done
    echo "round $round: displays $(echo $displays)"
done
[ $failures -eq 0 ] && echo "xvfb_fixture_test: all passed" && rm -rf "$work"
exit $failures
