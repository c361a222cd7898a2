#!/bin/sh
# The wizard benchmark (see bench/wizard_bench.py):
#   sh bench/wizard.sh [ROUNDS]   (rounds of the start-up race: a count, 9 when not given, or a time budget: 600s, 10m)
# Builds what it needs (the installer in build/x64, the watcher and the NSIS
# wizard peer in build/bench) and runs in a Wine prefix of its own,
# build/bench/wine-wizard.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-9}
. "$root/bench/prepare.sh"
cmake --build "$out" -j2 --target wizard_watcher nsis_wizard_peer
# A fresh prefix for each run (a copy of the wineboot base): the quick
# installs of the last run left their uninstall entry, and with it the main
# page checked that earlier location first (the machine's folders looked up,
# some 25 ms) in every start-up round, while the peer looks for none.
WINEPREFIX="$out/wine-wizard" /usr/lib/wine/wineserver -k 2>/dev/null || true
rm -rf "$out/wine-wizard"
"$root/scripts/make-wine-prefix.sh" "$out/wine-wizard"
exec python3 "$root/bench/wizard_bench.py" --prefix "$out/wine-wizard" --rounds "$rounds" \
     --watcher "$out/wizard_watcher.exe" --installer "$installer" --peer "$out/nsis_wizard_peer.exe"
