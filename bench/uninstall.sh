#!/bin/sh
# The uninstall benchmark (see bench/uninstall_bench.py):
#   sh bench/uninstall.sh [ROUNDS]   (a count, 9 when not given, or a time budget: 600s, 10m)
#   ZK_BENCH_FAULT="leave-file peer-fails" sh bench/uninstall.sh 2
#       the same with a hostile round 1, which has to end as errors
# Builds what it needs (the installer in build/x64, the NSIS peer and the
# machine probe in build/bench) and runs in a sealed Wine prefix of its own
# (no drive but C:: the uninstalls delete), build/bench/wine-uninstall, a
# fresh copy of build/bench/wine-uninstall-template.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-9}
. "$root/bench/prepare.sh"
cmake --build "$out" -j2 --target nsis_peer machine_probe
# Made afresh from a sealed template for each run: a round that failed leaves
# the product's files and keys behind, and the next run would find them.
prefix="$out/wine-uninstall"
sh "$root/tests/support/sealed_prefix.sh" fresh "$prefix" "$out/wine-uninstall-template"
faults=
for fault in ${ZK_BENCH_FAULT:-}; do faults="$faults --fault $fault"; done
exec python3 "$root/bench/uninstall_bench.py" --prefix "$prefix" --rounds "$rounds" $faults \
     --installer "$installer" --peer "$out/nsis_peer.exe" --probe "$out/machine_probe.exe"
