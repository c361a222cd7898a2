#!/bin/sh
# Builds every edition's installer and uninstaller, for both architectures:
#   build/i686/editions/NAME/     the shipping PE32 programs of edition NAME
#   build/x64/editions/NAME/      the x86_64 build the tests run (with the tests)
#   build/i686/tests/             the tests' programs the guest runs (tests/guest)
# each named as editions/NAME/manifest.json says (InstallerName).
#
#   build.sh [--edition NAME] [--sign PFX [--timestamp URL]]
# With --edition only that edition's programs are built (no tests).
# With --sign the report tool, Uninstall.exe and then the installers are
# signed with the PKCS#12 certificate PFX, whose password is read from the
# environment variable ZK_SIGN_PASSWORD; --timestamp names an RFC 3161
# time-stamp server. Without --sign the programs are not signed.
# A build that fails (a refused edition, a certificate that cannot sign, a
# compile error) leaves no installer or Uninstall.exe of the editions it
# builds in their folders: the last good build's would pass for this one's.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/editions.sh"
jobs=$(nproc)
pfx= timestamp= edition=
while [ $# -gt 0 ]; do
    case $1 in
        --sign) [ $# -ge 2 ] || { echo "build.sh: --sign needs a certificate file" >&2; exit 2; }
                pfx=$2; shift 2 ;;
        --edition) [ $# -ge 2 ] || { echo "build.sh: --edition needs an edition's name" >&2; exit 2; }
                edition=$2; shift 2
                check_edition "$edition" || exit 1 ;;
        --timestamp) [ $# -ge 2 ] || { echo "build.sh: --timestamp needs a server address" >&2; exit 2; }
                timestamp=$2; shift 2 ;;
        *) echo "usage: build.sh [--edition NAME] [--sign PFX [--timestamp URL]]" >&2; exit 2 ;;
    esac
done
withdraw() {
    for arch in i686 x64; do
        # One name a line, read as it is: a folder name is never a pattern.
        if [ -n "$edition" ]; then echo "$edition"; else editions; fi | while IFS= read -r name; do
            folder=$(edition_programs "$arch" "$name")
            # The build makes these folders: one that is a link leads out of the tree.
            [ -L "$folder" ] || rm -f "$folder"/*.exe
        done
    done
    echo "build.sh: the build failed; no installer of ${edition:-any edition} is left in build/*/editions/" >&2
}
trap 'status=$?; [ $status -eq 0 ] || withdraw; exit $status' EXIT
if [ -n "$pfx" ]; then
    [ -f "$pfx" ] || { echo "build.sh: no certificate file $pfx" >&2; exit 1; }
    pfx=$(cd "$(dirname "$pfx")" && pwd)/$(basename "$pfx")
    [ -n "${ZK_SIGN_PASSWORD+set}" ] || { echo "build.sh: set ZK_SIGN_PASSWORD to the certificate's password" >&2; exit 1; }
    # Before anything is built: a certificate that cannot sign stops it here.
    sh "$root/tools/signing_certificate.sh" "$pfx"
    if [ -z "$timestamp" ]; then
        echo "build.sh: no --timestamp server given: signing without a time stamp" >&2
        export ZK_SIGN_TIMESTAMP_NOTED=1
    fi
elif [ -n "$timestamp" ]; then
    echo "build.sh: --timestamp needs --sign" >&2; exit 2
fi
# Through the compiler cache when there is one. Paths below the source
# folder are hashed relative to the build folder, so a build tree as deep as
# these (the signed build's test, build/x64-signed) finds their entries.
launcher=
if command -v ccache >/dev/null; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    export CCACHE_BASEDIR="$root"
fi
# The i686 tree also holds the end-to-end tests' programs built for i686,
# which the x86_64 tree's PE32 tests run in the guest (tests/guest).
cmake -S "$root" -B "$root/build/i686" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON $launcher "-DZK_SIGN_PFX=$pfx" "-DZK_SIGN_TIMESTAMP_URL=$timestamp"
targets=${edition:+--target edition_$edition}
cmake --build "$root/build/i686" -j "$jobs" $targets
[ -n "$edition" ] || cmake --build "$root/build/i686" -j "$jobs" --target guest_checks
cmake -S "$root" -B "$root/build/x64" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release -DZK_TESTS=ON $launcher "-DZK_SIGN_PFX=$pfx" "-DZK_SIGN_TIMESTAMP_URL=$timestamp"
cmake --build "$root/build/x64" -j "$jobs" $targets
