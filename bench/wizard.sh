#!/bin/sh
# The wizard benchmark (see bench/wizard_bench.py):
#   sh bench/wizard.sh [RUNS]     (RUNS rounds of the start-up race, 5 when not given)
# Builds what it needs (the installer in build/x64, the watcher and the NSIS
# wizard peer in build/bench) and runs in a Wine prefix of its own,
# build/bench/wine-wizard.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
x64="$root/build/x64"
out="$root/build/bench"

"$root/scripts/setup.sh"
if [ ! -f "$x64/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$x64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON
fi
cmake --build "$x64" -j2 --target zelkor_qmbt
cmake -S "$root/bench" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DZK_INSTALLER_BUILD="$x64" >/dev/null
cmake --build "$out" -j2 --target wizard_watcher nsis_wizard_peer
"$root/scripts/make-wine-prefix.sh" "$out/wine-wizard"
exec python3 "$root/bench/wizard_bench.py" --prefix "$out/wine-wizard" --runs "$runs" \
     --watcher "$out/wizard_watcher.exe" --installer "$x64/zelkor_qmbt.exe" --peer "$out/nsis_wizard_peer.exe"
