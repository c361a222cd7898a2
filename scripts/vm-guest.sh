#!/bin/sh
# A Debian 12 amd64 virtual machine with 32-bit and 64-bit Wine, for running
# the shipping PE32 programs (this host's kernel cannot start 32-bit code).
#   vm-guest.sh build DIR        makes the guest in DIR unless its recipe is unchanged
#   vm-guest.sh run DIR SHARE    boots a throw-away copy of it that runs SHARE/job.sh
# build makes the root file system with debootstrap from the mirror this
# machine's apt sources name, installs Debian's stock kernel, wine32, wine64
# and Xvfb, and boots it once to make the Wine prefix templates (below
# /zk/wow64 and /zk/win32: a WoW64 and a 32-bit Windows) with the repository's
# own prefix scripts, so that every run starts from sealed templates as the
# host's tests do. It runs under a lock on DIR and is done again only when
# this script or one of those prefix scripts changes (their hash is the
# recipe).
# run boots the guest with SHARE as /zk/share (a 9p share), its disk a
# throw-away overlay (QEMU's snapshot mode): nothing a run does reaches the
# image. The guest runs "sh job.sh" in SHARE as root, its output in
# SHARE/job.log and its exit status in SHARE/status, then powers off; run ends
# with that status (124 when the guest did not end within $ZK_VM_TIMEOUT
# seconds, 2400 by default). The guest's console is SHARE/console.log.
# DIR is a folder of its own: build refuses one that holds anything but a
# guest. Runs share the lock that build holds alone: a guest is never made
# again under a run.
# KVM does not work on this machine (its module is a nested software
# hypervisor that hangs Debian's kernel), so the guest runs under QEMU's own
# emulation, some eight times slower than the host.
set -eu
action=$1
dir=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
tests_support=$(cd "$here/../tests/support" && pwd)
prefix_scripts="$here/make-wine-prefix.sh $here/wineboot-base.sh $here/wine-files.sh $here/wine-run.sh
                $tests_support/sealed_prefix.sh"

recipe() { cat "$0" $prefix_scripts | sha256sum | cut -d' ' -f1; }

# The first Debian archive (not the security one) this machine's apt sources
# name, in either of apt's two formats.
mirror() {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] || continue
        awk '
            /^deb[ \t]/ && $0 !~ /security/ && /bookworm/ { u = $2; if (u ~ /^\[/) u = $3; print u; exit }
            /^URIs:/ && $0 !~ /security/ { uri = $2 }
            /^Suites:/ && uri != "" && / bookworm( |$)/ { print uri; exit }
        ' "$f"
    done | head -n 1
}

boot() {  # boot DISK_MODE SHARE
    share=$2
    rm -f "$share/status" "$share/job.log" "$share/console.log"
    mkdir -p "$share/out"
    # -cpu max alone kills every Wine process in the guest (its kernel oopses
    # on the return to user mode with SMAP on); without SMAP Wine runs.
    status=0
    timeout "${ZK_VM_TIMEOUT:-2400}" qemu-system-x86_64 -accel tcg -cpu max,-smap -smp 2 -m 3072 \
        -nodefaults -display none -no-reboot -monitor none -serial "file:$share/console.log" \
        -kernel "$dir/vmlinuz" -initrd "$dir/initrd.img" \
        -append "console=ttyS0 root=/dev/vda rw init=/zk/init quiet" \
        -drive "file=$dir/disk.img,format=raw,if=virtio,$1" \
        -virtfs "local,path=$share,mount_tag=zk,security_model=none,id=zk" || status=$?
    if [ $status -ne 0 ]; then
        echo "vm-guest.sh: the guest did not end by itself (QEMU's status $status); its console:" >&2
        tail -n 30 "$share/console.log" >&2
        return $status
    fi
    if [ ! -f "$share/status" ]; then
        echo "vm-guest.sh: the guest ended without running job.sh; its console:" >&2
        tail -n 30 "$share/console.log" >&2
        return 1
    fi
    return "$(cat "$share/status")"
}

build() {
    key=$(recipe)
    [ "$(cat "$dir/recipe" 2>/dev/null)" != "$key" ] || return 0
    if [ -n "$(ls -A "$dir")" ] && [ ! -f "$dir/.zk-guest" ]; then
        echo "vm-guest.sh: $dir holds something other than a guest: not making one there" >&2
        exit 1
    fi
    url=$(mirror)
    [ -n "$url" ] || { echo "vm-guest.sh: no Debian 12 archive in this machine's apt sources" >&2; exit 1; }
    touch "$dir/.zk-guest"
    root=$dir/root
    # A build killed midway may have left the package scripts' mounts.
    for mount in proc sys dev/pts dev; do
        if mountpoint -q "$root/$mount"; then umount "$root/$mount"; fi
    done
    rm -rf --one-file-system "$root" "$dir/disk.img" "$dir/recipe" "$dir/share"
    mkdir -p "$root"
    debootstrap --variant=minbase --include=linux-image-amd64,kmod bookworm "$root" "$url"
    echo "deb $url bookworm main" > "$root/etc/apt/sources.list"
    mount -t proc proc "$root/proc"
    trap 'umount "$root/proc" 2>/dev/null || true' EXIT
    chroot "$root" sh -eu -c '
        dpkg --add-architecture i386
        apt-get update
        DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
            wine wine32 wine64 xvfb fonts-wqy-zenhei locales
        localedef -i zh_CN -f UTF-8 zh_CN.UTF-8
        apt-get clean
        rm -rf /var/lib/apt/lists/*'
    umount "$root/proc"
    trap - EXIT
    cp "$(ls "$root"/boot/vmlinuz-* | tail -n 1)" "$dir/vmlinuz"
    cp "$(ls "$root"/boot/initrd.img-* | tail -n 1)" "$dir/initrd.img"
    mkdir -p "$root/zk/share"
    # The guest's whole start: no service manager, only what a run needs.
    cat > "$root/zk/init" <<'EOF'
#!/bin/sh
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mkdir -p /dev/pts /dev/shm
mount -t devpts devpts /dev/pts
mount -t tmpfs tmpfs /dev/shm
mount -t tmpfs tmpfs /tmp
mount -t tmpfs tmpfs /run
ip link set lo up 2>/dev/null
modprobe 9pnet_virtio
mount -t 9p -o trans=virtio,version=9p2000.L,msize=1048576 zk /zk/share
export HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8
cd /zk/share && { sh job.sh > job.log 2>&1; echo $? > status.new; mv status.new status; }
cd /
umount /zk/share
sync
echo o > /proc/sysrq-trigger
sleep 60
EOF
    chmod +x "$root/zk/init"
    # Room for the prefixes and for each run's copies of them.
    mkfs.ext4 -q -F -L zk-guest -d "$root" "$dir/disk.img" 6G
    rm -rf "$root"
    # The first boot makes the prefix templates, on the image itself.
    share=$dir/share
    mkdir -p "$share/scripts" "$share/tests/support"
    cp "$here"/*.sh "$share/scripts/"
    cp "$tests_support"/*.sh "$share/tests/support/"
    cat > "$share/job.sh" <<'EOF'
set -eu
for arch in wow64 win32; do
    [ $arch = wow64 ] || export WINEARCH=win32
    sh tests/support/sealed_prefix.sh make /zk/$arch/sealed-template
    sh tests/support/sealed_prefix.sh make /zk/$arch/sealed-display-template --display
done
EOF
    ZK_VM_TIMEOUT=${ZK_VM_TIMEOUT:-1800} boot snapshot=off "$share"
    rm -rf "$share"
    echo "$key" > "$dir/recipe"
}

case $action in
build)
    mkdir -p "$dir"
    exec 9> "$dir.lock"
    flock 9
    build
    ;;
run)
    share=$(realpath "$3")
    [ -f "$share/job.sh" ] || { echo "vm-guest.sh: $share has no job.sh: not a share for a run" >&2; exit 1; }
    exec 9> "$dir.lock"
    flock -s 9
    [ -f "$dir/recipe" ] || { echo "vm-guest.sh: no guest in $dir (vm-guest.sh build $dir)" >&2; exit 1; }
    boot snapshot=on "$share"
    ;;
*)
    echo "usage: vm-guest.sh build|run DIR [SHARE]" >&2
    exit 2
    ;;
esac
