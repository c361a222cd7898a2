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
# Four at a time on two cores: the tests spend most of their time waiting (the
# installer's fixed sleeps, programs starting under Wine, the uninstaller's
# waits for the client), so 57 tests took 373 s where two at a time took 502 s.
# Tests that share a machine or the screen still take turns (RESOURCE_LOCK).
ctest --output-on-failure -j 4 --repeat until-pass:2
