#!/bin/sh
# Installs what building and testing the installer need (Debian 12, as root).
set -eu
packages="cmake make python3 g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
          wine64 libz-mingw-w64 xvfb imagemagick fonts-wqy-zenhei nsis"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
