#!/bin/sh
# Signs one program in place with Authenticode (Debian's osslsigncode):
#   sign.sh PFX FILE [TIMESTAMP_URL]
# The certificate's password is read from the environment variable
# ZK_SIGN_PASSWORD and handed to osslsigncode on its standard input, so it
# is never part of a command line (which any process can read), a build
# file or a log. Without TIMESTAMP_URL the signature carries no time stamp.
set -eu
[ $# -eq 2 ] || [ $# -eq 3 ] || { echo "usage: sign.sh PFX FILE [TIMESTAMP_URL]" >&2; exit 2; }
pfx=$1 file=$2 timestamp=${3:-}
# A program that is not signed goes: the build tool would otherwise take it as
# up to date, and the next build would ship it unsigned.
refuse() {
    rm -f "$file" "$file.signing" "$file.log"
    [ $# -eq 0 ] || echo "sign.sh: $1" >&2
    exit 1
}
# It says itself what is wrong with the certificate.
sh "$(dirname "$0")/signing_certificate.sh" "$pfx" || refuse

signed="$file.signing"
rm -f "$signed"
set -- sign -pkcs12 "$pfx" -readpass - -h sha256 -in "$file" -out "$signed"
# printf is the shell's own: the password reaches the pipe without a command line.
sign() { printf '%s' "$ZK_SIGN_PASSWORD" | osslsigncode "$@" >"$file.log" 2>&1; }
if [ -n "$timestamp" ] && ! sign "$@" -ts "$timestamp"; then
    # The certificate passed its checks: a signature without the stamp tells
    # a server that gave none from a signing that fails anyway.
    rm -f "$signed"
    sign "$@" && refuse "the time-stamp server $timestamp gave no time stamp for $file (unreachable, or no RFC 3161 server); nothing was signed"
    refuse "could not sign $file: $(tail -n 1 "$file.log")"
elif [ -z "$timestamp" ] && ! sign "$@"; then
    refuse "could not sign $file: $(tail -n 1 "$file.log")"
fi
rm -f "$file.log"
# osslsigncode writes a new file with the default mode: the program keeps its run bit.
chmod --reference="$file" "$signed"
mv -f "$signed" "$file"
