#!/bin/sh
# Builds both installers:
#   build/i686/zelkor_qmbt.exe    the shipping PE32 installer
#   build/x64/zelkor_qmbt.exe     the x86_64 build the tests run (with the tests)
#
#   build.sh [--sign PFX [--timestamp URL]]
# With --sign the report tool, Uninstall.exe and then the installers are
# signed with the PKCS#12 certificate PFX, whose password is read from the
# environment variable ZK_SIGN_PASSWORD; --timestamp names an RFC 3161
# time-stamp server. Without --sign the programs are not signed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
pfx= timestamp=
while [ $# -gt 0 ]; do
    case $1 in
        --sign) [ $# -ge 2 ] || { echo "build.sh: --sign needs a certificate file" >&2; exit 2; }
                pfx=$2; shift 2 ;;
        --timestamp) [ $# -ge 2 ] || { echo "build.sh: --timestamp needs a server address" >&2; exit 2; }
                timestamp=$2; shift 2 ;;
        *) echo "usage: build.sh [--sign PFX [--timestamp URL]]" >&2; exit 2 ;;
    esac
done
if [ -n "$pfx" ]; then
    [ -f "$pfx" ] || { echo "build.sh: no certificate file $pfx" >&2; exit 1; }
    pfx=$(cd "$(dirname "$pfx")" && pwd)/$(basename "$pfx")
    [ -n "${ZK_SIGN_PASSWORD+set}" ] || { echo "build.sh: set ZK_SIGN_PASSWORD to the certificate's password" >&2; exit 1; }
    if [ -z "$timestamp" ]; then
        echo "build.sh: no --timestamp server given: signing without a time stamp" >&2
        export ZK_SIGN_TIMESTAMP_NOTED=1
    fi
elif [ -n "$timestamp" ]; then
    echo "build.sh: --timestamp needs --sign" >&2; exit 2
fi
cmake -S "$root" -B "$root/build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release "-DZK_SIGN_PFX=$pfx" "-DZK_SIGN_TIMESTAMP_URL=$timestamp"
cmake --build "$root/build/i686" -j "$jobs"
cmake -S "$root" -B "$root/build/x64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON "-DZK_SIGN_PFX=$pfx" "-DZK_SIGN_TIMESTAMP_URL=$timestamp"
cmake --build "$root/build/x64" -j "$jobs"
