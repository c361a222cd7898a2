#!/bin/sh
# Sets up, builds both installers and runs every test under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/x64"
# Two at a time for each core (four on two cores), at most sixteen: the tests
# spend most of their time waiting on Wine and on the installer's own fixed
# waits. (Four used to stall: a test of a shared prefix ended only with the
# prefix's last program, whose Wine processes held its output; wine-run.sh
# no longer hands them that.)
jobs=$(( $(nproc) * 2 ))
[ "$jobs" -le 16 ] || jobs=16
ctest --output-on-failure -j "$jobs"
