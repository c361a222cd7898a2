# Sourced by the scripts that run or compare an edition's programs. Expects $root.
#   first_edition               the edition named in editions/first.txt
#   editions                    every edition, one a line
#   check_edition NAME          fails unless NAME is an edition (editions/NAME/manifest.json)
#   installer_name NAME         the installer's file name, as the edition's data says
#   edition_programs ARCH NAME  the folder its programs land in: build/ARCH/editions/NAME
#   client_file                 the client's file name, as the product's data says (its stand-in's too)
first_edition() { head -n 1 "$root/editions/first.txt"; }
editions() {
    for manifest in "$root"/editions/*/manifest.json; do
        if [ -f "$manifest" ]; then basename "$(dirname "$manifest")"; fi
    done
}
check_edition() {
    case $1 in *[!A-Za-z0-9_-]*|'') echo "no edition named '$1'" >&2; return 1 ;; esac
    [ -f "$root/editions/$1/manifest.json" ] || { echo "no edition $1 (editions/$1/manifest.json)" >&2; return 1; }
}
installer_name() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))["InstallerName"] + ".exe")' \
        "$root/editions/$1/manifest.json"
}
client_file() {
    python3 -c 'import json, sys; print(json.load(open(sys.argv[1], encoding="utf-8"))["ClientFile"])' \
        "$root/editions/product.json"
}
edition_programs() { echo "$root/build/$1/editions/$2"; }
