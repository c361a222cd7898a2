#!/bin/sh
# scripts/wine-run.sh hands its caller's standard error back when the program
# ends, although Wine's own processes, started with the program, stay on while
# another program runs in the prefix. The same program started straight by
# wine64 keeps the caller waiting for that other program: the control that
# the check can fail.
#   wine_run_test.sh TEMPLATE WORK_DIR
set -eu
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
template=$1
work=$2
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
prefix=$work/prefix
sh "$here/../support/sealed_prefix.sh" fresh "$prefix" "$template"
cd "$prefix/drive_c"  # the programs start on C:
failures=0

through_script() { sh "$scripts/wine-run.sh" "$prefix" "$@"; }
straight() {
    WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="winemenubuilder.exe=d" /usr/lib/wine/wine64 "$@"
}
wait_for() {  # wait_for FILE SECONDS: whether FILE appears in time
    tries=$(($2 * 10))
    while [ ! -e "$1" ] && [ $tries -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
    [ -e "$1" ]
}

# run RUNNER: starts a two-second program through RUNNER, the first in the
# prefix, with its output piped; once it has written, a 40-second program
# starts beside it. Leaves "ended" when the first program has ended and
# "closed" when its pipe has.
run() {
    rm -f "$work/started" "$work/ended" "$work/closed"
    ( "$1" cmd /c "echo started & ping -n 3 127.0.0.1 >nul" 2>&1; touch "$work/ended" ) |
        { head -n 1 >/dev/null; touch "$work/started"; cat >/dev/null; touch "$work/closed"; } &
    wait_for "$work/started" 60
    through_script cmd /c "ping -n 41 127.0.0.1 >nul" </dev/null >/dev/null 2>&1 &
    second=$!
    wait_for "$work/ended" 60
}
verdict() {  # verdict WHAT TRUE|FALSE COMMAND...
    what=$1 want=$2
    shift 2
    if "$@"; then got=true; else got=false; fi
    if [ $got = "$want" ]; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
second_running() { kill -0 "$second" 2>/dev/null; }

run through_script
verdict "through wine-run.sh the pipe closes as the program ends" true wait_for "$work/closed" 10
verdict "the second program was still running" true second_running
WINEPREFIX=$prefix /usr/lib/wine/wineserver -k || true
wait

run straight
verdict "straight through wine64 the pipe stays open" false wait_for "$work/closed" 10
verdict "the second program was still running" true second_running
WINEPREFIX=$prefix /usr/lib/wine/wineserver -k || true
wait

[ $failures -eq 0 ] && echo "wine_run_test: all passed" && rm -rf "$work"
exit $failures
