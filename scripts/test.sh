#!/bin/sh
# Sets up, builds both installers and runs every test under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/x64"
# A failed test program runs once more: e2e_uninstall's damaged-data row
# (a 193-byte uninstall.dat) timed out once in three full runs, a hang not
# yet found; the first failure stays in the output.
# Two at a time, one a core. Four at a time finished sooner (355 s against
# 502 s for 57 tests), but then one program of the shared test prefix now and
# then stayed some 180 s after its last test, Wine failed a test's start of
# a program ("error 1359"), and an uninstall ended without its copy's report.
ctest --output-on-failure -j 2 --repeat until-pass:2
