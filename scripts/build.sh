#!/bin/sh
# Builds both installers:
#   build/i686/zelkor_qmbt.exe    the shipping PE32 installer
#   build/x64/zelkor_qmbt.exe     the x86_64 build the tests run (with the tests)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
cmake -S "$root" -B "$root/build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/i686" -j "$jobs"
cmake -S "$root" -B "$root/build/x64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON
cmake --build "$root/build/x64" -j "$jobs"
