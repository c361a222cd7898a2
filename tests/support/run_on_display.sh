#!/bin/sh
# Runs a Windows test program in the display prefix, on the X display the
# xvfb fixture started:
#   run_on_display.sh STATE_DIR PREFIX PROGRAM [ARGUMENTS...]
set -eu
state=$1
prefix=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
DISPLAY=$(cat "$state/display")
export DISPLAY
exec "$here/../../scripts/wine-run.sh" "$prefix" "$@"
