#!/bin/sh
# Starts or stops the X display the GUI tests draw on:
#   xvfb_fixture.sh start STATE_DIR PREFIX
#   xvfb_fixture.sh stop STATE_DIR PREFIX
# start finds a free display number, starts Xvfb on it (24-bit colour), notes
# the display and the server's process id in STATE_DIR and makes the Wine
# prefix PREFIX whose windows go to that display. stop waits for that prefix's
# Wine server to end and stops the Xvfb it started, by its process id. A
# PREFIX of - is a display alone, for tests that bring prefixes of their own.
set -eu
action=$1
state=$2
prefix=$3
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)

# Whether the Xvfb of process $1 holds display $2 and listens on it. Two
# fixtures started at once may start an Xvfb each on the same free display:
# the one whose lock file does not hold its process id lost, even while it
# still runs and the winner's socket is there.
holds_display() {
    [ "$(tr -d ' \n' 2>/dev/null <"/tmp/.X$2-lock")" = "$1" ] && [ -e "/tmp/.X11-unix/X$2" ]
}

start() {
    mkdir -p "$state"
    n=90
    while [ $n -lt 190 ]; do
        if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
            Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$state/xvfb.log" 2>&1 &
            pid=$!
            tries=0
            while [ $tries -lt 50 ] && kill -0 $pid 2>/dev/null && ! holds_display $pid $n; do
                sleep 0.1
                tries=$((tries + 1))
            done
            if kill -0 $pid 2>/dev/null && holds_display $pid $n; then
                echo "$pid" >"$state/xvfb.pid"
                echo ":$n" >"$state/display"
                if [ "$prefix" != - ]; then
                    DISPLAY=":$n" sh "$scripts/make-wine-prefix.sh" "$prefix" --display
                fi
                return 0
            fi
            # Another program took this display at the same moment: try the next one.
            kill $pid 2>/dev/null || true
        fi
        n=$((n + 1))
    done
    echo "no free X display between :90 and :189" >&2
    return 1
}

stop() {
    if [ -f "$state/display" ] && [ "$prefix" != - ]; then
        # Programs of the display prefix end with the display; let its server end first.
        WINEPREFIX="$prefix" timeout 60 /usr/lib/wine/wineserver -w || true
    fi
    if [ -f "$state/xvfb.pid" ]; then
        kill "$(cat "$state/xvfb.pid")" 2>/dev/null || true
        rm -f "$state/xvfb.pid" "$state/display"
    fi
}

case "$action" in
start) start ;;
stop) stop ;;
*) echo "usage: $0 start|stop STATE_DIR PREFIX" >&2; exit 2 ;;
esac
