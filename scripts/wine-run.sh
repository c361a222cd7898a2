#!/bin/sh
# Runs a Windows program under wine64 in the given prefix:
#   wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# The prefix behaves as a Chinese Windows desktop: ANSI code page 936; with
# ZK_WINE_LC_ALL set (C.UTF-8: code page 1252) as a machine of another locale.
prefix=$1
shift
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="mscoree=;mshtml=;winemenubuilder.exe=d"
export LC_ALL="${ZK_WINE_LC_ALL:-zh_CN.UTF-8}"
# A 32-bit Windows (WINEARCH=win32, made in the PE32 guest) has no 64-bit
# side: its programs start through Wine's 32-bit loader.
loader=/usr/lib/wine/wine64
[ "${WINEARCH:-}" != win32 ] || loader=/usr/lib/wine/wine
# Wine's own processes (its server, services, device hosts) outlive the
# program and keep the standard error it had when they started. Were that a
# pipe (CTest's), its reader would wait for the last program in the prefix,
# minutes later when tests share a prefix. So a pipe gets the program's
# standard error through a file, copied out when the program ends; anything
# else gets wine64 itself, as the benches need (they sample its process).
if [ ! -p /dev/stderr ]; then
    exec "$loader" "$@"
fi
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
"$loader" "$@" 2>"$errors"
status=$?
cat "$errors" >&2
exit $status
