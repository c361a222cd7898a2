#!/bin/sh
# Makes a throw-away Wine prefix that looks like a Windows 7 desktop:
#   make-wine-prefix.sh PREFIX [--display]
# Without --display, Wine's null graphics driver lets programs open windows
# where no X server runs; with it, windows go to $DISPLAY (Xvfb for screenshots).
# Idempotent: a finished prefix is left as it is, but for its profile folders.
set -eu
prefix=$1
mode=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

# Wine links the profile's Desktop, Documents, Music... and
# AppData\Roaming\Microsoft\Windows\Templates to the host's home: a link an
# installer puts on the desktop, or a folder it deletes there, would be the
# host's. Every prefix made here has plain folders in their place, checked.
plain_profile_folders() {
    replaced=0
    for link in $(find "$prefix/drive_c/users" -mindepth 2 -type l); do
        rm -f "$link"
        mkdir -p "$link"
        replaced=$((replaced + 1))
    done
    if [ -n "$(find "$prefix/drive_c/users" -mindepth 2 -type l)" ]; then
        echo "make-wine-prefix.sh: $prefix still has profile folders that lead elsewhere" >&2
        exit 1
    fi
    [ "$replaced" = 0 ] || echo "make-wine-prefix.sh: $replaced profile folders of $prefix made plain"
}

# Under Wine the outline glyphs of WenQuanYi Zen Hei lose strokes at the
# 12-pixel size of the control labels; its Sharp face carries bitmap glyphs
# drawn for such sizes. Screenshots are read by people, so a display prefix
# maps the skin font to that face. The file goes through C:, the one drive a
# sealed prefix (tests/support/sealed_prefix.sh) made earlier still has.
use_bitmap_strikes() {
    [ "$mode" = --display ] && [ ! -f "$prefix/.zk-sharp" ] || return 0
    {
        printf 'Windows Registry Editor Version 5.00\r\n\r\n'
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
        printf '"\345\276\256\350\275\257\351\233\205\351\273\221"="WenQuanYi Zen Hei Sharp"\r\n\r\n'
    } | iconv -f UTF-8 -t UTF-16 > "$prefix/drive_c/zk-sharp.reg"
    (cd "$prefix/drive_c" && "$here/wine-run.sh" "$prefix" regedit /s 'C:\zk-sharp.reg')
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
    rm -f "$prefix/drive_c/zk-sharp.reg"
    touch "$prefix/.zk-sharp"
}

if [ -f "$prefix/.zk-ready" ]; then
    plain_profile_folders  # a prefix made before this rule, or updated by Wine since
    use_bitmap_strikes
    sh "$here/wine-files.sh" share "$prefix"
    exit 0
fi

base=$(dirname "$prefix")/wineboot-base
mkdir -p "$(dirname "$prefix")"
flock -o "$base.lock" sh "$here/wineboot-base.sh" "$base"
sh "$here/wine-files.sh" copy "$base" "$prefix"
run() { "$here/wine-run.sh" "$prefix" "$@"; }

# Registry settings go through a .reg file: it carries the Chinese font name
# whatever the locale of the calling shell.
reg="$prefix/zk-setup.reg"
{
    printf 'Windows Registry Editor Version 5.00\r\n\r\n'
    printf '[HKEY_CURRENT_USER\\Software\\Wine\\Fonts\\Replacements]\r\n'
    printf '"\345\276\256\350\275\257\351\233\205\351\273\221"="WenQuanYi Zen Hei"\r\n\r\n'
    # A program that crashes ends at once instead of waiting in the debugger.
    printf '[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug]\r\n"Debugger"="cmd.exe /c exit %%ld %%ld"\r\n\r\n'
    if [ "$mode" != "--display" ]; then
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\Drivers]\r\n"Graphics"="null"\r\n\r\n'
    else
        # The display has no window manager. For a window left to one, Wine
        # waits up to 2 s after each hide for the manager to withdraw it, and
        # on Xvfb that wait always runs out: every closed dialog and hidden
        # page cost 2 s. Windows no manager holds are hidden at once.
        printf '[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]\r\n"Managed"="N"\r\n\r\n'
    fi
} | iconv -f UTF-8 -t UTF-16 > "$reg"
run regedit /s "$(echo "Z:$reg" | tr / '\\')"

# Windows 7 and later have the pinned-taskbar folder below Quick Launch.
run cmd /c mkdir "%APPDATA%\\Microsoft\\Internet Explorer\\Quick Launch\\User Pinned\\TaskBar" >/dev/null 2>&1
WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
use_bitmap_strikes
plain_profile_folders
sh "$here/wine-files.sh" share "$prefix"
touch "$prefix/.zk-ready"
