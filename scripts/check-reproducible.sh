#!/bin/sh
# Builds the installers twice from this source tree, into two fresh build
# trees at different paths, without the compiler cache (which would hide a
# compiler that is not deterministic), and compares every edition's installer
# and uninstaller of both architectures byte for byte. Unsigned builds only.
#   check-reproducible.sh [WORK_DIR]    (default: a fresh temporary folder, removed afterwards)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/editions.sh"
work=${1:-}
if [ -z "$work" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
fi
export CCACHE_DISABLE=1
unset ZK_SIGN_PASSWORD || true
jobs=$(nproc)
# Each edition's programs, as build/<arch>/editions/NAME/ holds them.
programs= targets=
for data in "$root"/editions/*/manifest.json; do
    edition=$(basename "$(dirname "$data")")
    programs="$programs editions/$edition/$(installer_name "$edition") editions/$edition/Uninstall.exe"
    targets="$targets edition_$edition"
done
started=$(date +%s)
status=0
for arch in i686 x86_64; do
    for tree in "$work/first/$arch" "$work/second tree, elsewhere/$arch"; do
        rm -rf "$tree"
        mkdir -p "$(dirname "$tree")"
        cmake -S "$root" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-$arch.cmake" \
              -DCMAKE_BUILD_TYPE=Release -DZK_SIGN_PFX= >"$tree.log" 2>&1 \
            && cmake --build "$tree" -j "$jobs" --target $targets >>"$tree.log" 2>&1 \
            || { tail -n 30 "$tree.log" >&2; echo "check-reproducible: the $arch build in $tree failed" >&2; exit 1; }
    done
    for program in $programs; do
        a="$work/first/$arch/$program" b="$work/second tree, elsewhere/$arch/$program"
        if cmp -s "$a" "$b"; then
            echo "same bytes: $arch $program ($(wc -c <"$a") bytes)"
        else
            echo "DIFFERENT: $arch $program, first differing bytes (offset, octal values):"
            cmp -l "$a" "$b" | head -n 10
            status=1
        fi
    done
done
echo "check-reproducible: $(( $(date +%s) - started )) s for four builds"
exit $status
