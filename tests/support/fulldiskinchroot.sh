#!/usr/bin/env bash
# The given test programs run inside a chroot whose "/" is no mount point, as a bare Debian root
# entered with plain chroot is: every row must pass and none may skip (the full-disk rows make
# a mount namespace of their own there). The root is made of bind mounts of this machine's
# folders, in a mount namespace of this check's own, so that nothing is left mounted here.
# The mount that holds the root's "/" is shared, as "/" is on a systemd machine: a mount a test
# makes that reached it would show, and fails the check.
#   fulldiskinchroot.sh SOURCE_DIR BUILD_DIR TEST_PROGRAM...
# Exit status 77 (a skip for ctest) where this machine cannot make the root: not root, or no
# mount namespace allowed.
set -euo pipefail
SKIPPED=77

if [ "${1:-}" != --inside ]; then
    if [ "$(id -u)" != 0 ]; then
        echo "fulldiskinchroot: SKIPPED: making a chroot with bind mounts needs root"
        exit "$SKIPPED"
    fi
    if ! why=$(unshare --mount true 2>&1); then
        echo "fulldiskinchroot: SKIPPED: no mount namespace can be made here: $why"
        exit "$SKIPPED"
    fi
    base=$(mktemp -d "${TMPDIR:-/tmp}/rovana-chroot.XXXXXX")
    before=$(findmnt -rn -o TARGET,SOURCE,FSTYPE | LC_ALL=C sort)
    status=0
    unshare --mount --propagation private bash "$0" --inside "$base" "$@" || status=$?
    after=$(findmnt -rn -o TARGET,SOURCE,FSTYPE | LC_ALL=C sort)
    # The namespace went with its last process, and its mounts with it: what is left in the
    # folder is plain files, seen from here.
    rm -rf --one-file-system "$base"
    if [ "$before" != "$after" ]; then
        echo "fulldiskinchroot: FAILED: the mounts of this machine changed during the check:"
        diff <(echo "$before") <(echo "$after") || true
        exit 1
    fi
    exit "$status"
fi

shift
base=$1 source_dir=$2 build_dir=$3
shift 3
root=$base/root
logs=$base/logs
mkdir -p "$root" "$logs"
# The mount that holds the root, shared; the root itself a folder in it.
mount --bind "$base" "$base"
mount --make-shared "$base"
for dir in usr etc bin sbin lib lib32 lib64 libx32; do
    if [ -L "/$dir" ]; then
        ln -s "$(readlink "/$dir")" "$root/$dir"
    elif [ -d "/$dir" ]; then
        mkdir "$root/$dir"
        mount --rbind "/$dir" "$root/$dir"
    fi
done
for dir in "$source_dir" "$build_dir"; do
    mkdir -p "$root$dir"
    mount --rbind "$dir" "$root$dir"
done
mkdir -p "$root/proc" "$root/dev" "$root/tmp" "$root/var/tmp" "$root/root" "$root/run"
chmod 1777 "$root/tmp" "$root/var/tmp"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
if mountpoint -q "$root"; then
    echo "fulldiskinchroot: FAILED: the root's \"/\" is a mount point"
    exit 1
fi

# Every mount made in this namespace from now on is a test's mount that reached it.
events=$logs/mount-events
findmnt --poll -rn -o ACTION,TARGET,FSTYPE >"$events" &
watcher=$!
sleep 0.2

status=0
for program in "$@"; do
    name=$(basename "$program")
    log=$logs/$name.log
    if env TMPDIR=/tmp HOME=/root chroot "$root" "$program" >"$log" 2>&1; then
        result=passed
    else
        result="FAILED (status $?)"
        status=1
    fi
    skipped=$(grep -E '^SKIP ' "$log" || true)
    if [ -n "$skipped" ]; then
        result="$result, rows SKIPPED"
        status=1
    fi
    echo "fulldiskinchroot: $name: $result: $(grep -m1 '^Totals:' "$log" || echo 'no totals')"
    if [ "$result" != passed ]; then
        [ -n "$skipped" ] && echo "$skipped"
        grep -E '^(FAIL|   Loc|QWARN)' "$log" | head -n 40 || true
        tail -n 40 "$log"
    fi
done

sleep 0.2
kill "$watcher"
wait "$watcher" 2>/dev/null || true
if [ -s "$events" ]; then
    echo "fulldiskinchroot: FAILED: the tests' mounts reached the namespace the root is in:"
    cat "$events"
    status=1
fi
exit "$status"
