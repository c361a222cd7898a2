#!/bin/sh
# Wine copies about 650 MB of its own programs and libraries into every
# prefix's drive_c\windows, the same bytes each time. The prefixes of one
# build tree share them through hard links into one store, named by content,
# so that a prefix costs some 60 MB of its own.
#   wine-files.sh share PREFIX          links PREFIX's Wine files into the store
#   wine-files.sh copy TEMPLATE PREFIX  makes PREFIX anew: Wine's files linked, the rest copied
#   wine-files.sh check PREFIX          fails when a program wrote into a stored file
# The store is $ZK_WINE_FILE_STORE, or wine-files beside PREFIX. Every
# stored file carries the same old time stamp: a program that writes into one
# through any prefix changes it for all, and check names it.
set -eu
action=$1
prefix=$2
store=${ZK_WINE_FILE_STORE:-$(dirname "$prefix")/wine-files}
stamp="$store/.time-stamp"

stored_kinds() {
    root=$1
    shift
    find "$root/drive_c/windows" -type f \( -name '*.dll' -o -name '*.exe' -o -name '*.sys' -o -name '*.drv' \
        -o -name '*.ocx' -o -name '*.cpl' -o -name '*.acm' -o -name '*.tlb' -o -name '*.ds' -o -name '*.ax' \
        -o -name '*.com' -o -name '*.nls' -o -name '*.msstyles' \) "$@"
}

check() {
    [ -e "$stamp" ] || return 0
    written=$(find "$store" -type f ! -name .time-stamp -newer "$stamp")
    [ -z "$written" ] && return 0
    echo "wine-files.sh: a program wrote into Wine's own files (shared by every prefix):" >&2
    echo "$written" | while IFS= read -r stored; do
        find "$(dirname "$prefix")" -path "$store" -prune -o -samefile "$stored" -print 2>/dev/null | head -n 1 >&2
    done
    return 1
}

case $action in
share)
    mkdir -p "$store"
    [ -e "$stamp" ] || touch -d @86400 "$stamp"
    check
    stored_kinds "$prefix" -links 1 -print0 | xargs -0 -r sha256sum | while read -r hash file; do
        # Stamped before it is stored: a check running for another prefix
        # never sees a stored file with a newer time. That prefix may also
        # store the same file first.
        touch -d @86400 "$file"
        ln "$file" "$store/$hash" 2>/dev/null || ln -f "$store/$hash" "$file"
    done
    ;;
copy)
    template=$2  # the store beside it, as set above
    prefix=$3
    check
    rm -rf "$prefix"
    cp -a --link "$template" "$prefix"
    # Everything but the stored files gets bytes of its own: the registry,
    # the profile, win.ini... are written in place. Stored files are the ones
    # of the store's time stamp: a count of links would miss a file another
    # copy of the same template linked meanwhile.
    find "$prefix" -type f -newer "$stamp" -exec sh -c \
        'for file; do cp -p "$file" "$file.zk-copy" && mv -f "$file.zk-copy" "$file"; done' sh {} +
    ;;
check)
    check
    ;;
*)
    echo "usage: wine-files.sh share|copy|check ..." >&2
    exit 2
    ;;
esac
