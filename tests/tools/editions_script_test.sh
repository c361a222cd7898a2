#!/bin/sh
# What scripts/editions.sh takes for an edition's name: only a folder of
# editions/ with a manifest.json, named in letters, digits, '_' and '-'. A
# name that climbs out, names a file or is empty is refused before any
# build or run uses it; the first edition itself is taken (the control).
#   editions_script_test.sh SOURCE_DIR
set -u
root=$(cd "$1" && pwd)
. "$root/scripts/editions.sh"
failures=0
first=$(first_edition)
[ -f "$root/editions/$first/manifest.json" ] && echo "ok: the first edition is $first" \
    || { echo "FAILED: editions/first.txt names no edition"; failures=$((failures + 1)); }
row() {
    expected=$1 name=$2
    if check_edition "$name" 2>/dev/null; then got=taken; else got=refused; fi
    if [ "$got" = "$expected" ]; then echo "ok: '$name' $got"; else echo "FAILED: '$name' $got"; failures=$((failures + 1)); fi
}
row taken "$first"
row refused ""
row refused "../editions/$first"
row refused "$first/"
row refused "$first/../$first"
row refused "/etc"
row refused "first.txt"
row refused "no_such_edition"
row refused "$first;true"
row refused "$first $first"
name=$(installer_name "$first")
case $name in *.exe) echo "ok: the installer of $first is $name" ;;
              *) echo "FAILED: the installer name of $first is '$name'"; failures=$((failures + 1)) ;; esac
[ $failures -eq 0 ] || { echo "$failures failed"; exit 1; }
