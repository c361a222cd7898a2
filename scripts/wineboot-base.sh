#!/bin/sh
# The prefix wineboot makes, before anything of ours: most of a prefix's
# making, and the same every time. make-wine-prefix.sh makes it once beside
# its prefixes and copies it (scripts/wine-files.sh), under a lock, since
# tests make prefixes side by side.
#   wineboot-base.sh BASE
# Made without a display, whatever the prefix is for.
set -eu
base=$1
here=$(cd "$(dirname "$0")" && pwd)
[ -f "$base/.zk-booted" ] && exit 0
rm -rf "$base"
mkdir -p "$base"
env -u DISPLAY "$here/wine-run.sh" "$base" wineboot -i >/dev/null 2>&1 || true
WINEPREFIX="$base" /usr/lib/wine/wineserver -w
sh "$here/wine-files.sh" share "$base"
touch "$base/.zk-booted"
