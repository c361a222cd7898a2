#!/bin/sh
# The install benchmark: times a silent install of this edition under Wine
# against the floor for its format and the NSIS stored-mode peer (also built
# with NSIS's integrity check).
#   sh bench/run.sh [ROUNDS]   (a count, 9 when not given, or a time budget: 600s, 10m)
#   ZK_BENCH_WITHOUT_MENU_BUILDER=1 sh bench/run.sh [ROUNDS]   the same in a
#       prefix without Wine's menu builder (see below)
# Builds what it needs (the installer in build/x64, its own programs in
# build/bench) and runs in a Wine prefix of its own, build/bench/wine.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-9}
. "$root/bench/prepare.sh"
cmake --build "$out" -j2 --target floor_writer nsis_peer nsis_peer_crc
prefix="$out/wine"
diagnostic=
if [ -n "${ZK_BENCH_WITHOUT_MENU_BUILDER:-}" ]; then
    # A diagnostic run: Wine's shell starts its menu builder and waits for it
    # after every link it saves (Windows has no such step). Without the
    # builder's program in the prefix, both installers are timed without it.
    prefix="$out/wine-without-menu-builder"
    diagnostic="no menu builder in the prefix"
fi
"$root/scripts/make-wine-prefix.sh" "$prefix"
[ -z "$diagnostic" ] || rm -f "$prefix/drive_c/windows/system32/winemenubuilder.exe"

build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:STRING=//p' "$x64/CMakeCache.txt")
echo "Installer build type: ${build_type:-(none)}"
[ "$build_type" = Release ] || echo "warning: $x64 is not a Release build; the floor writer is (reconfigure it with -DCMAKE_BUILD_TYPE=Release)"
exec python3 "$root/bench/install_bench.py" --prefix "$prefix" --rounds "$rounds" \
     ${diagnostic:+--diagnostic "$diagnostic"} \
     --installer "$installer" --edition "$root/editions/$edition" --floor "$out/floor_writer.exe" \
     --peer "$out/nsis_peer.exe" --peer-crc "$out/nsis_peer_crc.exe"
