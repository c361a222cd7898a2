#!/bin/sh
# Sets up, builds both installers and runs every test under Wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
cd "$root/build/x64"
ctest --output-on-failure -j 2
