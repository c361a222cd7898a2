#!/bin/sh
# A Wine prefix for the tests that hand the installer careless directories
# ("", "C:", a root). In an ordinary prefix Z: is the host's root and the
# profile's Desktop, Documents... are links to the host's home: a careless
# install there could delete the host's folders. This prefix has no drive but
# C: and Y:, a second letter onto its own drive_c (a drive alias, as subst
# makes one, for the tests of folders by another name), plain profile folders
# (as every prefix make-wine-prefix.sh makes), and runs its programs from C:
# with C: current.
#   sealed_prefix.sh make PREFIX [--display]
#   sealed_prefix.sh fresh PREFIX TEMPLATE [--display]
#   sealed_prefix.sh run PREFIX INSTALLER PROGRAM [FILE...]
#   sealed_prefix.sh install PREFIX INSTALLER DIR
#   sealed_prefix.sh start PREFIX PROGRAM [ARGUMENT...]
# fresh makes PREFIX anew as a copy of TEMPLATE (made first when missing), so
# that each run starts from the same machine; Wine's own files are shared
# with the template (scripts/wine-files.sh).
# run copies the installer, the test program and the further files into
# C:\zksealed, refuses to start unless the prefix is still sealed, and runs
# the program there with %ZK_INSTALLER% naming the copied installer. install
# copies the installer there in the same way and installs silently into DIR
# (a Windows path), without shortcuts or starting the client. start copies
# the program there alone and starts it with the arguments given, as a user
# would start it (the demo's installs; %ZK_INSTALLER% names the copy). Each waits for the prefix's programs
# to end and ends with the program's exit code (install: 0 for the installer's
# 2); all three refuse to start anything unless the prefix is still sealed.
set -eu
action=$1
prefix=$2
case $prefix in /*) ;; *) prefix=$PWD/$prefix ;; esac
here=$(cd "$(dirname "$0")" && pwd)
scripts=$(cd "$here/../../scripts" && pwd)
folder=zksealed

# A template is sealed again by every run that copies it, under its lock,
# while runs before it may still be copying it: a Y: that is already right
# stays, or such a copy could be made without one.
seal() {
    for drive in "$prefix"/dosdevices/*; do
        case $(basename "$drive") in
            c:) ;;
            y:) [ "$(readlink "$drive")" = ../drive_c ] || rm -f "$drive" ;;
            *) rm -f "$drive" ;;
        esac
    done
    [ -L "$prefix/dosdevices/y:" ] || ln -s ../drive_c "$prefix/dosdevices/y:"
}

# Wine adds the serial and parallel ports back at each start; they lead to
# devices, not to the host's folders. Any drive but C: and Y: breaks the seal,
# and so does a Y: that leads anywhere but this prefix's own drive_c, but for
# the small drives of the run's own (run_in_fresh_prefix.sh --small-drive):
# each a tmpfs mounted for this prefix alone, which leads to no host folder.
own_small_drive() {
    letter=$(basename "$1" :)
    mount="$prefix-drives/$letter"
    # The link names the run's own mount point, no link at either level (one
    # onto /run or /dev/shm would be a host's tmpfs), and the tmpfs there is
    # mounted nowhere else (a host's tmpfs bound in is).
    [ "$(readlink "$1")" = "$mount" ] && [ ! -L "$prefix-drives" ] && [ ! -L "$mount" ] &&
        mountpoint -q "$mount" && [ "$(stat -f -c %T "$mount")" = tmpfs ] || return 1
    device=$(findmnt -n -r -o MAJ:MIN --mountpoint "$mount")
    [ "$(findmnt -n -r -o MAJ:MIN | grep -cxF "$device")" = 1 ]
}

sealed() {
    for drive in "$prefix"/dosdevices/*:; do
        [ -e "$drive" ] || [ -L "$drive" ] || continue
        case $(basename "$drive") in
            c: | y:) [ "$(realpath "$drive")" = "$(realpath "$prefix/drive_c")" ] || return 1 ;;
            *) own_small_drive "$drive" || return 1 ;;
        esac
    done
    [ "$(realpath "$prefix/dosdevices/y:")" = "$(realpath "$prefix/drive_c")" ] || return 1
    [ -z "$(find "$prefix/drive_c/users" -mindepth 2 -type l)" ]
}

case $action in
make)
    sh "$scripts/make-wine-prefix.sh" "$prefix" ${3:-}
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
    seal
    sealed
    ;;
fresh)
    template=$(realpath -m "$3")
    # PREFIX is removed and made anew: never the template, nor a folder above it.
    case $template/ in
        "$(realpath -m "$prefix")"/*) echo "sealed_prefix.sh: $prefix would hold the template $template" >&2; exit 2 ;;
    esac
    # Tests started together share the template: one makes it, the others
    # wait for it rather than make it again over its maker's work.
    mkdir -p "$(dirname "$template")"
    flock "$template.lock" sh "$here/sealed_prefix.sh" make "$template" ${4:-}
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -k 2>/dev/null || true
    sh "$scripts/wine-files.sh" copy "$template" "$prefix"
    ;;
run|install|start)
    if ! sealed; then
        echo "sealed_prefix.sh: $prefix has a drive besides C: or a profile link: not running" >&2
        exit 1
    fi
    mkdir -p "$prefix/drive_c/$folder"
    # Under its own name: the edition's data names each installer.
    name=$(basename "$3")
    cp "$3" "$prefix/drive_c/$folder/$name"
    cd "$prefix/drive_c/$folder"
    export ZK_INSTALLER="C:\\$folder\\$name"
    status=0
    case $action in
    install)
        # The silent install ends with 2.
        "$scripts/wine-run.sh" "$prefix" "$ZK_INSTALLER" /s x "$4" 0 0 || status=$?
        [ $status -ne 2 ] || status=0
        ;;
    run)
        program=$4
        shift 4
        cp "$program" "$@" "$prefix/drive_c/$folder/"
        "$scripts/wine-run.sh" "$prefix" "C:\\$folder\\$(basename "$program")" || status=$?
        ;;
    start)
        shift 3
        "$scripts/wine-run.sh" "$prefix" "$ZK_INSTALLER" "$@" || status=$?
        ;;
    esac
    WINEPREFIX="$prefix" /usr/lib/wine/wineserver -w
    sh "$scripts/wine-files.sh" check "$prefix" || status=1
    # Screenshots a test saved in C:\zksealed\artifacts (it cannot reach the host), copied out.
    if [ -n "${ZK_COPY_ARTIFACTS_TO:-}" ] && [ -d artifacts ]; then
        mkdir -p "$ZK_COPY_ARTIFACTS_TO"
        cp artifacts/* "$ZK_COPY_ARTIFACTS_TO"/
    fi
    exit $status
    ;;
*)
    echo "usage: sealed_prefix.sh make|fresh|run|install|start PREFIX ..." >&2
    exit 2
    ;;
esac
