#!/bin/sh
# What signing refuses, one row a certificate or server: each row signs a copy
# of a program with tools/sign.sh and must stop with exit 1, a message that
# names its cause, and no program left (the build would otherwise take an
# unsigned one as built). The control row, a code-signing certificate of a
# throwaway authority, signs (also from a file in the legacy ciphers): the
# copy verifies and keeps its run bit.
#   signing_refusals_test.sh SOURCE_DIR WORK PROGRAM
set -eu
source_dir=$(cd "$1" && pwd)
work=$2
program=$(cd "$(dirname "$3")" && pwd)/$(basename "$3")
rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
export ZK_SIGN_PASSWORD="pw$(od -An -N6 -tx1 /dev/urandom | tr -d ' \n')"

cd "$work"
openssl req -x509 -newkey rsa:2048 -nodes -keyout ca.key -out ca.pem -days 2 -subj "/CN=Throwaway test CA" \
    -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" 2>/dev/null
# issue NAME DAYS EXTENSIONS: a certificate of the authority, NAME.pem with
# its key NAME.key. DAYS below 0 makes one that has already expired.
issue() {
    openssl req -newkey rsa:2048 -nodes -keyout "$1.key" -out "$1.csr" -subj "/CN=Throwaway $1" 2>/dev/null
    printf '%b' "$3" >"$1.ext"
    openssl x509 -req -in "$1.csr" -CA ca.pem -CAkey ca.key -CAcreateserial -days "$2" -extfile "$1.ext" \
        -out "$1.pem" 2>/dev/null
}
pack() {  # pack NAME [openssl pkcs12 options]: NAME.pfx under the password
    name=$1
    shift
    openssl pkcs12 -export -in "$name.pem" -certfile ca.pem -out "$name.pfx" -passout env:ZK_SIGN_PASSWORD "$@"
}
code_signing='basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n'
issue good 2 "$code_signing"
pack good -inkey good.key
issue server 2 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n'
pack server -inkey server.key
issue unlimited 2 'basicConstraints=CA:FALSE\nkeyUsage=critical,digitalSignature\n'
pack unlimited -inkey unlimited.key
issue expired -1 "$code_signing"
pack expired -inkey expired.key
issue encipher 2 'keyUsage=critical,keyEncipherment\nextendedKeyUsage=codeSigning\n'
pack encipher -inkey encipher.key
pack good -nokeys -out keyless.pfx
# Older Windows versions export with ciphers OpenSSL 3 opens only when asked.
openssl pkcs12 -export -legacy -inkey good.key -in good.pem -certfile ca.pem -out legacy.pfx \
    -passout env:ZK_SIGN_PASSWORD
# One that becomes valid in a year: only the authority's own tool sets the start.
mkdir -p ca-db
: >ca-db/index.txt
printf '1000\n' >ca-db/serial
printf '[ca]\ndefault_ca=d\n[d]\ndatabase=ca-db/index.txt\nnew_certs_dir=ca-db\nserial=ca-db/serial\npolicy=p\ndefault_md=sha256\nx509_extensions=e\n[p]\ncommonName=supplied\n[e]\nkeyUsage=critical,digitalSignature\nextendedKeyUsage=codeSigning\n' >ca.cnf
openssl req -newkey rsa:2048 -nodes -keyout future.key -out future.csr -subj "/CN=Throwaway future" 2>/dev/null
openssl ca -batch -config ca.cnf -cert ca.pem -keyfile ca.key -in future.csr -out future.pem \
    -startdate "$(date -u -d '+1 year' +%Y%m%d%H%M%SZ)" -enddate "$(date -u -d '+2 years' +%Y%m%d%H%M%SZ)" 2>/dev/null
pack future -inkey future.key
# A loopback port nobody listens on: taken from the system, then let go.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

# The rows: name | certificate | password | time-stamp server | what the refusal says (empty: it signs)
rows="good|good.pfx|$ZK_SIGN_PASSWORD||
good, legacy ciphers|legacy.pfx|$ZK_SIGN_PASSWORD||
no code-signing usage|server.pfx|$ZK_SIGN_PASSWORD||has no code-signing usage (extendedKeyUsage codeSigning); its usage: TLS Web Server Authentication
no extended key usage at all|unlimited.pfx|$ZK_SIGN_PASSWORD||its usage: none given
expired|expired.pfx|$ZK_SIGN_PASSWORD||expired on
not yet valid|future.pfx|$ZK_SIGN_PASSWORD||is not valid before
key not for signing|encipher.pfx|$ZK_SIGN_PASSWORD||without digitalSignature
PFX without a key|keyless.pfx|$ZK_SIGN_PASSWORD||holds no private key
wrong password|good.pfx|wrong-$ZK_SIGN_PASSWORD||does not open with the password
unreachable time-stamp server|good.pfx|$ZK_SIGN_PASSWORD|http://127.0.0.1:$port/|time-stamp server http://127.0.0.1:$port/ gave no time stamp
no certificate file|absent.pfx|$ZK_SIGN_PASSWORD||no certificate file"
printf '%s\n' "$rows" >rows.txt
while IFS='|' read -r name pfx password server expected; do
    copy="$work/$(echo "$name" | tr ' ' _).exe"
    cp "$program" "$copy"
    chmod 755 "$copy"
    status=0
    ZK_SIGN_PASSWORD=$password sh "$source_dir/tools/sign.sh" "$work/$pfx" "$copy" $server >row.log 2>&1 || status=$?
    if [ -z "$expected" ]; then
        if [ $status -ne 0 ]; then
            cat row.log
            fail "$name: did not sign"
        elif ! osslsigncode verify -CAfile ca.pem -in "$copy" >verify.log 2>&1; then
            cat verify.log
            fail "$name: signed, but the signature does not verify"
        elif [ "$(stat -c %a "$copy")" != 755 ]; then
            fail "$name: the signed program lost its run bit (mode $(stat -c %a "$copy"))"
        else
            pass "$name: signs, verifies, keeps mode 755"
        fi
    elif [ $status -ne 1 ]; then
        cat row.log
        fail "$name: ended with $status, not the refusal's 1"
    elif [ -e "$copy" ] || ls "$copy".* >/dev/null 2>&1; then
        fail "$name: refused, but a program or its scratch files are left"
    elif ! grep -qF "$expected" row.log; then
        cat row.log
        fail "$name: refused without saying '$expected'"
    elif grep -qF "$ZK_SIGN_PASSWORD" row.log; then
        fail "$name: the refusal shows the password"
    else
        pass "$name: refused: $(cat row.log)"
    fi
done <rows.txt
# Only the control's copy verifies: the check above can fail on a copy that is not signed.
cp "$program" unsigned.exe
osslsigncode verify -CAfile ca.pem -in unsigned.exe >/dev/null 2>&1 && fail "an unsigned copy verifies" \
    || pass "an unsigned copy does not verify"

[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
cd / && rm -rf "$work"
