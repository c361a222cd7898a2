#!/bin/sh
# A build that fails leaves none of the edition's programs behind: in a copy
# of the source tree, a good build of the second edition (both architectures),
# then in turn an edition whose data the build refuses, a manifest.json cut
# short (CMake stops at configure), a certificate that cannot sign code
# (refused before the build, of the edition and of every edition) and a
# time-stamp server that does not answer (refused at the first signing), each
# after a good build again that puts the programs back (the control: the
# check finds them when they are there).
#   failed_build_test.sh SOURCE_DIR WORK
set -eu
source_dir=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work/src"
work=$(cd "$work" && pwd)
src=$work/src
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
tar -C "$source_dir" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
root=$src
. "$src/scripts/editions.sh"
edition=$(editions | grep -vx "$(first_edition)" | head -n 1)
[ -n "$edition" ] || { echo "FAILED: there is no second edition"; exit 1; }
manifest="$src/editions/$edition/manifest.json"
cp "$manifest" "$work/manifest.json"
installer=$(installer_name "$edition")  # read while the data is sound
programs() {
    for arch in i686 x64; do
        folder=$(edition_programs "$arch" "$edition")
        echo "$folder/$installer" "$folder/Uninstall.exe"
    done
}
build() { sh "$src/scripts/build.sh" --edition "$edition" "$@" >"$work/build.log" 2>&1; }
every_edition() { sh "$src/scripts/build.sh" "$@" >"$work/build.log" 2>&1; }
good_build() {
    cp "$work/manifest.json" "$manifest"
    if ! build; then
        tail -n 30 "$work/build.log"
        echo "FAILED: the good build of $edition"
        exit 1
    fi
    for program in $(programs); do
        [ -x "$program" ] || { fail "the good build left no $program"; return; }
    done
    pass "a good build: both programs in both folders"
}
# failed_build NAME EXPECTED [every_edition] [build.sh options]: the build (of the edition alone,
# or of every edition) fails, says EXPECTED, and leaves no program of the edition.
failed_build() {
    name=$1 expected=$2
    shift 2
    how=build
    [ "${1:-}" != every_edition ] || { how=every_edition; shift; }
    if $how "$@"; then
        fail "$name: built"
        return
    fi
    grep -qF "$expected" "$work/build.log" || { tail -n 20 "$work/build.log"; fail "$name: failed without saying '$expected'"; }
    left=
    for program in $(programs); do
        [ ! -e "$program" ] || left="$left $program"
    done
    [ -z "$left" ] && pass "$name: the build failed and left no program" || fail "$name: left$left"
}

good_build
python3 - "$manifest" <<'PY'
import json, sys
values = json.load(open(sys.argv[1], encoding="utf-8"))
channel_version = values["UninstallLines"][0]
values["QuickInstallReport"] = values["QuickInstallReport"].replace(channel_version, channel_version + ".9")
json.dump(values, open(sys.argv[1], "w", encoding="utf-8"), ensure_ascii=False)
PY
failed_build "refused edition data" "QuickInstallReport"
good_build
head -c 40 "$work/manifest.json" >"$manifest"  # cut short: a configure that stops
failed_build "manifest.json that is no JSON" "manifest.json is no JSON"

# Certificates of a throwaway authority.
export ZK_SIGN_PASSWORD="pw$$"
(
    cd "$work"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Throwaway test CA" \
        -addext "basicConstraints=critical,CA:TRUE" 2>/dev/null
    for row in "server|serverAuth" "signer|codeSigning"; do
        name=${row%|*}
        openssl req -newkey rsa:2048 -nodes -keyout "$name.key" -out "$name.csr" -subj "/CN=Throwaway $name" 2>/dev/null
        printf 'extendedKeyUsage=%s\n' "${row#*|}" >"$name.ext"
        openssl x509 -req -in "$name.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile "$name.ext" \
            -out "$name.pem" 2>/dev/null
        openssl pkcs12 -export -inkey "$name.key" -in "$name.pem" -out "$name.pfx" -passout env:ZK_SIGN_PASSWORD
    done
)
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
good_build
failed_build "certificate without code-signing usage" "no code-signing usage" --sign "$work/server.pfx"
good_build
# Refused before the build, so this costs no build of every edition. The
# first edition's folder, never built here, is a link out of the tree: what
# it leads to stays.
mkdir -p "$work/outside"
: >"$work/outside/keep.exe"
first_folder=$(edition_programs x64 "$(first_edition)")
rm -rf "$first_folder"  # configure made it, empty but for a folder of stand-ins
ln -s "$work/outside" "$first_folder"
failed_build "every edition, certificate without code-signing usage" "no code-signing usage" every_edition \
    --sign "$work/server.pfx"
[ -e "$work/outside/keep.exe" ] && pass "a program folder that is a link: what it leads to is kept" \
    || fail "the withdrawal deleted through a link, out of the build tree"
rm "$first_folder"
good_build
failed_build "time-stamp server that does not answer" "gave no time stamp" \
    --sign "$work/signer.pfx" --timestamp "http://127.0.0.1:$port/"

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
rm -rf "$work"
