# Sourced by the benchmarks: the first edition's installer built in build/x64
# (target edition_<name>) and the bench's own build tree configured in
# build/bench. Expects $root; sets $x64, $edition, $installer and $out.
. "$root/scripts/editions.sh"
x64="$root/build/x64"
edition=$(first_edition)
installer="$(edition_programs x64 "$edition")/$(installer_name "$edition")"
out="$root/build/bench"

# One benchmark at a time: they share build/bench (its build tree, and the
# uninstall bench's prefix, which its next run makes afresh), and a second
# one on the same cores would be timed against the first. The lock is held
# by the open descriptor until the bench's own program ends.
mkdir -p "$out"
exec 9>"$out/bench.lock"
if ! flock -n 9; then
    echo "$(basename "$0"): another benchmark is running (build/bench/bench.lock); one at a time" >&2
    exit 1
fi

"$root/scripts/setup.sh"
if [ ! -f "$x64/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$x64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
          -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON
fi
cmake --build "$x64" -j2 --target "edition_$edition"
cmake -S "$root/bench" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" \
      -DCMAKE_BUILD_TYPE=Release -DZK_INSTALLER_BUILD="$x64" -DZK_EDITION="$edition" >/dev/null
