#!/bin/sh
# The main job: builds the installers, runs the x86_64 one of edition NAME
# (the first edition, editions/first.txt, by default) silently in a
# throw-away Wine prefix and shows what it installed, then shows the wizard:
# with a display ($DISPLAY set) it opens the wizard for you to click through;
# without one it runs the wizard on an Xvfb display of its own, drives a
# quick install to the end and saves a screenshot of every page and dialog,
# with one contact sheet, in build/x64/wizard-screenshots/.
# Each runs in a sealed prefix of its own (tests/support/sealed_prefix.sh: no
# drive but C:, plain profile folders), the program copied onto C: and
# started from there: in an ordinary prefix Z: is the host's root.
#   demo.sh [NAME]
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/editions.sh"
edition=${1:-$(first_edition)}
check_edition "$edition" || exit 2
"$root/scripts/setup.sh"
mkdir -p "$root/build"
build_log="$root/build/demo-build.log"
echo "== Building (the build's output goes to $build_log)"
if ! "$root/scripts/build.sh" > "$build_log" 2>&1; then
    tail -n 30 "$build_log"
    echo "The build failed; its whole output is in $build_log" >&2
    exit 1
fi
name=$(installer_name "$edition")
# The wizard's test built against this edition's data and art, the tour that
# CTest runs too (e2e_wizard for the first edition, e2e_wizard_NAME for another).
if [ "$edition" = "$(first_edition)" ]; then wizard_test=e2e_wizard.exe; else wizard_test=e2e_wizard_$edition.exe; fi
installer="$(edition_programs x64 "$edition")/$name"

prefix=$(mktemp -d /tmp/zelkor-demo.XXXXXX)
gui="$prefix-gui"
# The tour's prefix is made afresh from this one (tests/support/run_in_fresh_prefix.sh).
template="$prefix-gui-template"
support="$root/tests/support"
sealed() { sh "$support/sealed_prefix.sh" "$@"; }
# Whatever of the run exists goes at the end. A Wine server that has already
# ended is no failure here: under set -e a failing command would end the
# clean-up early, leave Xvfb and the prefixes behind and fail the demo.
clean_up() {
    set +e
    for made in "$prefix" "$gui" "$template"; do
        [ -d "$made" ] && WINEPREFIX="$made" /usr/lib/wine/wineserver -k 2>/dev/null
    done
    [ -d "$gui-xvfb" ] && sh "$support/xvfb_fixture.sh" stop "$gui-xvfb" -
    rm -rf "$prefix" "$gui" "$gui-xvfb" "$template" "$template.lock"
}
trap clean_up EXIT
echo "== Making a sealed throw-away Wine prefix in $prefix (no drive but C:, and Y: a second name of C:)"
sealed make "$prefix"
# The prefix's own tools (reg), started from C: as well.
run() { (cd "$prefix/drive_c" && "$root/scripts/wine-run.sh" "$prefix" "$@"); }

echo "== Silent install of edition $edition, copied to C:\\zksealed and started from there: $name /verysilent x \"C:\\Games\\Zelkor\""
set +e
ZK_STANDIN_LOG='C:\zelkor-standins.log' ZK_CLIENT_LIFETIME_MS=2000 sealed start "$prefix" "$installer" /verysilent x 'C:\Games\Zelkor'
echo "exit code: $? (always 2, whatever happened: callers rely on it; how the run ended is the last line of its log)"
set -e
# The run's own log, in the temporary folder of the account that ran it.
run_log=$(find "$prefix/drive_c/users" -name 'zelkor-install-*.log' | sort | tail -n 1)
if [ -n "$run_log" ]; then
    echo "== The run's log: C:${run_log#"$prefix/drive_c"}" | tr / '\\'
    echo "its last line, the run's outcome: $(tail -n 1 "$run_log" | tr -d '\r')"
else
    echo "== The run left no log"
fi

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
if [ -n "${DISPLAY:-}" ]; then
    echo "== The wizard, on your display, in a sealed prefix of its own (click through it; it ends by itself after an install or a quit)"
    sealed make "$gui" --display
    set +e
    ZK_STANDIN_LOG='C:\zelkor-standins.log' ZK_CLIENT_LIFETIME_MS=3000 sealed start "$gui" "$installer"
    echo "exit code: $?"
    set -e
else
    shots="$root/build/x64/wizard-screenshots"
    client="$(edition_programs x64 "$edition")/standins/$(client_file)"
    echo "== The wizard, on an Xvfb display of its own, in a sealed prefix of its own: a quick install and a tour of the dialogs"
    rm -rf "$shots"
    mkdir -p "$shots"
    set +e
    GTEST_FILTER="$(grep -v '^#' "$root/tests/e2e/wizard_tour.txt")" GTEST_BRIEF=1 \
    ZK_ARTIFACTS='C:\zksealed\artifacts' ZK_COPY_ARTIFACTS_TO="$shots" \
        sh "$support/run_in_fresh_prefix.sh" --display "$template" "$gui" \
        "$installer" "$root/build/x64/tests/e2e/$wizard_test" "$client"
    echo "wizard runs: exit code $?"
    set -e
    montage -font /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf -label '%t' -geometry '+8+8' -tile 3x -background '#dddddd' "$shots"/wizard_*.png "$shots/contact_sheet.png"
    echo "Screenshots and contact sheet: $shots"
    ls "$shots"
fi
echo
echo "Installers: $(edition_programs i686 "$edition")/$name (PE32, ship this one) and $installer"
