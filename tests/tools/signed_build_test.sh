#!/bin/sh
# A signed build with a throwaway certificate authority: the installer and the
# Uninstall.exe it installs verify against that authority, one changed byte
# does not, and the password (full of shell metacharacters) shows up in no
# build output and no file of the build tree. Then the hostile rows: a wrong
# password, no password, a certificate file that is not there.
#   signed_build_test.sh SOURCE_DIR BUILD_TREE SEALED_TEMPLATE
# The signed build is the first edition's x86_64 installer alone, in a build tree of its own,
# which also holds the certificates and the prefix, a copy of the sealed template. The compiler cache is
# used when there is one: a tree as deep as the others shares its entries.
set -eu
source_dir=$(cd "$1" && pwd)
work=$2
template=$3
rm -rf "$work"
certs="$work/certificate folder"
mkdir -p "$certs"
work=$(cd "$work" && pwd) certs=$(cd "$certs" && pwd)
tree=$work
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

marker=$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')
ZK_SIGN_PASSWORD="zk$marker \$(touch $work/ran) \`touch $work/ran\`;|&<>*?\"' \\n end"
export ZK_SIGN_PASSWORD

# The authority and a code-signing certificate it issued, in a PKCS#12 file
# whose path holds spaces.
(
    cd "$certs"
    openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Throwaway test CA" \
        -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
    openssl req -newkey rsa:2048 -nodes -keyout signer.key -out signer.csr -subj "/CN=Throwaway code signer" 2>/dev/null
    printf 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >signer.ext
    openssl x509 -req -in signer.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile signer.ext \
        -out signer.pem 2>/dev/null
    openssl pkcs12 -export -inkey signer.key -in signer.pem -certfile ca.pem -out "code signing.pfx" \
        -passout env:ZK_SIGN_PASSWORD
    rm -f ca.key signer.key
)
pfx="$certs/code signing.pfx"
# The first edition's programs.
root=$source_dir
. "$source_dir/scripts/editions.sh"
edition=$(first_edition)
programs="$tree/editions/$edition"
launcher=
if command -v ccache >/dev/null; then
    launcher="-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache"
    export CCACHE_BASEDIR="$source_dir"  # as scripts/build.sh hashes the main trees' compiles
fi

output="$work/build output.log"
if cmake -S "$source_dir" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-x86_64.cmake" \
         -DCMAKE_BUILD_TYPE=Release $launcher "-DZK_SIGN_PFX=$pfx" >"$output" 2>&1 \
   && cmake --build "$tree" -j "$(nproc)" --target "edition_$edition" >>"$output" 2>&1; then
    pass "signed build"
else
    tail -n 40 "$output"
    echo "FAILED: the signed build"
    exit 1
fi
[ "$(grep -c 'Signing without a time stamp' "$output")" = 1 ] && pass "no time stamp, said once" \
    || fail "the build should say once that it signs without a time stamp"

verifies() {
    osslsigncode verify -CAfile "$certs/ca.pem" -in "$1" >"$work/verify.log" 2>&1
}
installer="$programs/$(installer_name "$edition")"
for program in "$installer" "$programs/Uninstall.exe" "$tree/standins/report_tool.exe"; do
    verifies "$program" && pass "verifies: $program" || { cat "$work/verify.log"; fail "does not verify: $program"; }
done

# The Uninstall.exe the installer writes, installed in a sealed prefix.
sealed="$source_dir/tests/support/sealed_prefix.sh"
sh "$sealed" fresh "$work/prefix" "$template" >"$work/prefix.log" 2>&1
if sh "$sealed" install "$work/prefix" "$installer" 'C:\signed install' >>"$work/prefix.log" 2>&1; then
    installed="$work/prefix/drive_c/signed install/Uninstall.exe"
    verifies "$installed" && pass "the installed Uninstall.exe verifies" \
        || { cat "$work/verify.log"; fail "the installed Uninstall.exe does not verify"; }
else
    cat "$work/prefix.log"
    fail "the signed installer did not install"
fi
WINEPREFIX="$work/prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true

# Positive control: one changed byte, in the middle of the signed file.
changed="$work/changed.exe"
cp "$installer" "$changed"
size=$(wc -c <"$changed")
offset=$((size / 2))
byte=$(od -An -j "$offset" -N1 -tu1 "$changed" | tr -d ' ')
printf "\\$(printf %03o $(((byte + 1) % 256)))" | dd of="$changed" bs=1 seek="$offset" conv=notrunc 2>/dev/null
cmp -s "$installer" "$changed" && fail "the control copy was not changed"
verifies "$changed" && fail "a changed byte still verifies" || pass "a changed byte fails verification"

# The hostile rows: each build must stop with a message, and leak nothing.
rebuild_report_tool() {
    rm -f "$tree/standins/report_tool.exe"
    cmake --build "$tree" --target report_tool >"$work/hostile.log" 2>&1
}
hostile() {
    what=$1 expected=$2
    shift 2
    if "$@"; then
        fail "$what: built anyway"
    elif [ -e "$tree/standins/report_tool.exe" ]; then
        fail "$what: an unsigned report tool is left, which the next build would take as built"
    elif grep -q "$expected" "$work/hostile.log"; then
        pass "$what: refused"
    else
        cat "$work/hostile.log"
        fail "$what: refused without saying '$expected'"
    fi
    cat "$work/hostile.log" >>"$output"
}
wrong_password() { ZK_SIGN_PASSWORD="wrong$marker;\$(touch $work/ran)" rebuild_report_tool; }
no_password() { (unset ZK_SIGN_PASSWORD; rebuild_report_tool); }
missing_certificate() {
    cmake -S "$source_dir" -B "$work/missing tree" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-x86_64.cmake" \
        "-DZK_SIGN_PFX=$certs/absent.pfx" >"$work/hostile.log" 2>&1
}
hostile "wrong password" "does not open with the password" wrong_password
hostile "no password" "ZK_SIGN_PASSWORD is not set" no_password
hostile "missing certificate file" "no certificate file" missing_certificate

# The password in no output and no file of the build trees; the search finds
# it where it is (positive control).
control=$(mktemp -d)
printf '%s\n' "$ZK_SIGN_PASSWORD" >"$control/file"
grep -rqF "zk$marker" "$control" || fail "the search does not find the password where it is"
rm -rf "$control"
grep -rlaF "$marker" "$tree" && fail "the password (or its marker) leaked" \
    || pass "no password in the build output or the build trees"
[ ! -e "$work/ran" ] && pass "the password's shell text never ran" || fail "a shell ran text of the password"

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
rm -rf "$work/prefix"  # kept only for a look at a failure
