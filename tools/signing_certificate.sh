#!/bin/sh
# Checks a PKCS#12 certificate before anything is signed with it:
#   signing_certificate.sh PFX
# It opens with the password in ZK_SIGN_PASSWORD (read by openssl from the
# environment, never from a command line), holds a private key, and its
# certificate may sign code (extendedKeyUsage codeSigning; digitalSignature
# when it limits its key usage) and is valid now. osslsigncode signs with any certificate; Windows then shows the
# program as unsigned. Each refusal says which of these is wrong; exit 1.
set -eu
[ $# -eq 1 ] || { echo "usage: signing_certificate.sh PFX" >&2; exit 2; }
pfx=$1
refuse() {
    echo "signing: $pfx: $1" >&2
    exit 1
}
[ -n "${ZK_SIGN_PASSWORD+set}" ] || refuse "ZK_SIGN_PASSWORD is not set (the certificate's password)"
[ -f "$pfx" ] || refuse "no certificate file"
# Files exported by older Windows versions use the legacy ciphers, which
# OpenSSL 3 opens only when asked.
pkcs12() {
    openssl pkcs12 -in "$pfx" -passin env:ZK_SIGN_PASSWORD "$@" 2>/dev/null \
        || openssl pkcs12 -legacy -in "$pfx" -passin env:ZK_SIGN_PASSWORD "$@" 2>/dev/null
}
pkcs12 -nokeys -info >/dev/null \
    || refuse "does not open with the password in ZK_SIGN_PASSWORD (a wrong password, or no PKCS#12 file)"
# The certificate that goes with the key (-clcerts); without a key, the first one.
certificate=$(pkcs12 -nokeys -clcerts | openssl x509 2>/dev/null || pkcs12 -nokeys | openssl x509 2>/dev/null) \
    || refuse "holds no certificate"
cert() { printf '%s\n' "$certificate" | openssl x509 -noout "$@"; }
subject=$(cert -subject -nameopt oneline | sed 's/^subject= *//')
# The key goes from one openssl to the next through a pipe, never a file.
pkcs12 -nocerts -nodes | openssl pkey -noout 2>/dev/null \
    || refuse "holds no private key (a certificate alone cannot sign)"

# openssl prints an extension's name, then its values on the next line.
extension() { cert -ext "$1" 2>/dev/null | sed -n '2,$s/^ *//p'; }
usage=$(extension extendedKeyUsage)
printf '%s' "$usage" | grep -q 'Code Signing' \
    || refuse "the certificate '$subject' has no code-signing usage (extendedKeyUsage codeSigning); its usage: ${usage:-none given}"
key_usage=$(extension keyUsage)
[ -z "$key_usage" ] || printf '%s' "$key_usage" | grep -q 'Digital Signature' \
    || refuse "the certificate '$subject' limits its key to $key_usage, without digitalSignature"
not_before=$(cert -startdate | sed 's/^notBefore=//')
not_after=$(cert -enddate | sed 's/^notAfter=//')
[ "$(date -u -d "$not_before" +%s)" -le "$(date -u +%s)" ] \
    || refuse "the certificate '$subject' is not valid before $not_before"
cert -checkend 0 >/dev/null || refuse "the certificate '$subject' expired on $not_after"
