# Sourced by the benchmarks: the installer built in build/x64 (target
# zelkor_qmbt) and the bench's own build tree configured in build/bench.
# Expects $root; sets $x64 and $out.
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
