#!/bin/sh
# The main job: builds the installers, runs the x86_64 one silently in a
# throw-away Wine prefix and shows what it installed.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"

prefix=$(mktemp -d /tmp/zelkor-demo.XXXXXX)
trap 'WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null; rm -rf "$prefix"' EXIT
echo "== Making a throw-away Wine prefix in $prefix"
"$root/scripts/make-wine-prefix.sh" "$prefix"
run() { "$root/scripts/wine-run.sh" "$prefix" "$@"; }

echo "== Silent install: zelkor_qmbt.exe /verysilent x \"C:\\Games\\Zelkor\""
set +e
ZK_STANDIN_LOG='C:\zelkor-standins.log' ZK_CLIENT_LIFETIME_MS=2000 run "$root/build/x64/zelkor_qmbt.exe" /verysilent x 'C:\Games\Zelkor'
echo "exit code: $?"
set -e
sleep 3

echo "== Installed files"
( cd "$prefix/drive_c/Games/Zelkor" && find . -type f | sort | head -n 200 | xargs -d '\n' ls -l | awk '{print $5, $9}' )
echo "== C:\\Windows\\install.log"
iconv -f GBK -t UTF-8 "$prefix/drive_c/windows/install.log" 2>/dev/null || echo "(none)"
echo "== Registry"
reg_query() { run reg query "$1" /s 2>/dev/null | iconv -f GBK -t UTF-8 | tr -d '\r'; }
reg_query 'HKLM\SOFTWARE\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall' | grep -A14 -i zelkor || true
reg_query 'HKLM\SOFTWARE\Wow6432Node\dorvi' || true
echo "== Shortcuts"
find "$prefix/drive_c" -name '*.lnk' | sed "s|$prefix/||"
echo "== Programs the installer started (stand-in log)"
cut -f1,2,4 "$prefix/drive_c/zelkor-standins.log" 2>/dev/null || true
echo
echo "Installers: $root/build/i686/zelkor_qmbt.exe (PE32, ship this one) and $root/build/x64/zelkor_qmbt.exe"
