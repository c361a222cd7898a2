#!/bin/sh
# Small drives for the tests that need a full or an exactly sized disk:
#   small-drives.sh mount PREFIX     X: 20 MiB, Y: 22 MiB, both empty
#   small-drives.sh unmount PREFIX
# Each drive is a tmpfs of its own, mapped as a drive letter of the Wine prefix.
# Needs root (mount).
set -eu
action=$1
prefix=$2
base="$prefix-drives"

unmount() {
    for letter in x y; do
        rm -f "$prefix/dosdevices/$letter:"
        if mountpoint -q "$base/$letter"; then umount "$base/$letter"; fi
    done
}

case "$action" in
mount)
    unmount  # a fresh, empty drive on every run
    for spec in x:20m y:22m; do
        letter=${spec%%:*}
        mkdir -p "$base/$letter"
        mount -t tmpfs -o "size=${spec#*:}" tmpfs "$base/$letter"
        ln -s "$base/$letter" "$prefix/dosdevices/$letter:"
    done
    ;;
unmount)
    unmount
    ;;
*)
    echo "usage: $0 mount|unmount PREFIX" >&2
    exit 2
    ;;
esac
