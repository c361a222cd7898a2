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
    rm -f "$file" "$file.signing"
    echo "sign.sh: $1" >&2
    exit 1
}
[ -n "${ZK_SIGN_PASSWORD+set}" ] || refuse "ZK_SIGN_PASSWORD is not set (the password of $pfx)"
[ -f "$pfx" ] || refuse "no certificate file $pfx"

signed="$file.signing"
rm -f "$signed"
set -- sign -pkcs12 "$pfx" -readpass - -h sha256 -in "$file" -out "$signed"
[ -z "$timestamp" ] || set -- "$@" -ts "$timestamp"
# printf is the shell's own: the password reaches the pipe without a command line.
printf '%s' "$ZK_SIGN_PASSWORD" | osslsigncode "$@" \
    || refuse "could not sign $file (wrong password, or not a code-signing certificate?)"
mv -f "$signed" "$file"
