#!/bin/sh
# Installs what building and testing the installer need (Debian 12, as root).
set -eu
packages="cmake make python3 python3-pil g++-mingw-w64-i686-posix g++-mingw-w64-x86-64-posix googletest
          wine64 libz-mingw-w64 locales xvfb imagemagick fonts-wqy-zenhei nsis
          libxxhash-dev python3-xxhash osslsigncode openssl ccache clang-format
          qemu-system-x86 debootstrap"
missing=""
for p in $packages; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
    apt-get update
    DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi

# Wine names host files in the encoding of its locale: without a UTF-8
# Chinese locale no file or folder with a Chinese name can be made.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\?8'; then
    localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
fi
