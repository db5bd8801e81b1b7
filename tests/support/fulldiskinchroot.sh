#!/usr/bin/env bash
# The given test programs run inside a chroot whose "/" is no mount point, as a bare Debian root
# entered with plain chroot is: every row must pass and none may skip (the full-disk rows make
# a mount namespace of their own there). The root is made of bind mounts of this machine's
# folders, in a mount namespace of this check's own that NAMESPACE_HELPER makes private from
# this machine's, so that nothing is left mounted here; the check runs where this machine is
# itself a plain chroot too.
# The mount that holds the root's "/" is shared, as "/" is on a systemd machine: a mount a test
# makes that reached it would show, and fails the check.
# The check judges only its own mounts: a mount made in its namespace once the root is built (a
# test's that reached it), or one on this machine under its folder or the folders it binds in
# that was not there before. What other programs mount elsewhere meanwhile is theirs.
#   fulldiskinchroot.sh SOURCE_DIR BUILD_DIR NAMESPACE_HELPER TEST_PROGRAM...
# Exit status 77 (a skip for ctest), with the cause, where this machine cannot make the root:
# not root, or no private mount namespace allowed. Once the namespace is made it never skips.
set -euo pipefail
SKIPPED=77

if [ "${1:-}" != --inside ]; then
    if [ $# -lt 4 ]; then
        echo "usage: fulldiskinchroot.sh SOURCE_DIR BUILD_DIR NAMESPACE_HELPER TEST_PROGRAM..." >&2
        exit 2
    fi
    source_dir=$1 build_dir=$2 helper=$3
    shift 3
    if [ "$(id -u)" != 0 ]; then
        echo "fulldiskinchroot: SKIPPED: making a chroot with bind mounts needs root"
        exit "$SKIPPED"
    fi
    # The helper says which call failed: unshare without CAP_SYS_ADMIN, setns without
    # CAP_SYS_CHROOT in a chroot, or /proc not mounted.
    if ! why=$("$helper" true 2>&1); then
        echo "fulldiskinchroot: SKIPPED: ${why:-the namespace helper failed}"
        exit "$SKIPPED"
    fi
    base=$(mktemp -d "${TMPDIR:-/tmp}/rovana-chroot.XXXXXX")
    # This machine's mounts that can be the check's: under its folder, or under a folder it
    # binds into the root, through which a test's mount could come out.
    own_mounts() {
        local target rest
        findmnt -rn -o TARGET,SOURCE,FSTYPE | while read -r target rest; do
            for folder in "$base" "$source_dir" "$build_dir"; do
                case "$target" in
                "$folder" | "$folder"/*)
                    echo "$target $rest"
                    break
                    ;;
                esac
            done
        done | LC_ALL=C sort
    }
    before=$(own_mounts)
    status=0
    "$helper" bash "$0" --inside "$base" "$source_dir" "$build_dir" "$@" || status=$?
    if [ "$status" = "$SKIPPED" ]; then
        echo "fulldiskinchroot: FAILED: the check ended with status $SKIPPED once its namespace" \
            "was made; it skips only before"
        status=1
    fi
    after=$(own_mounts)
    if [ "$before" != "$after" ]; then
        echo "fulldiskinchroot: FAILED: mounts of the check were left on this machine:"
        diff <(echo "$before") <(echo "$after") || true
        # Those under the check's folder are its own: they go, innermost first.
        comm -13 <(echo "$before") <(echo "$after") | cut -d' ' -f1 | LC_ALL=C sort -r |
            while read -r target; do
                case "$target" in
                "$base" | "$base"/*) umount -l "$target" || true ;;
                esac
            done
        status=1
    fi
    # The namespace went with its last process, and its mounts with it: what is left in the
    # folder is plain files, seen from here.
    rm -rf --one-file-system "$base"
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

# Every mount made in this namespace from now on is a test's mount that reached it: the watcher
# sees those a test removes again, the table those it leaves.
events=$logs/mount-events
findmnt --poll -rn -o ACTION,TARGET >"$events" &
watcher=$!
# However the check ends, the watcher goes with it: it holds the output ctest reads.
trap 'kill "$watcher" 2>/dev/null || true' EXIT
# Whether the watcher reports the line within the seconds given.
seen() {
    local deadline=$((SECONDS + $2))
    until grep -qxF -- "$1" "$events"; do
        [ "$SECONDS" -ge "$deadline" ] && return 1
        sleep 0.05
    done
}
# A mount of the check's own and its removal, each reported before the next step: the watcher
# reads, and has written all it saw before. A watcher that had not read the table yet when the
# mark came takes it for the table as it found it: a fresh mark follows until one is reported.
mark() {
    local deadline=$((SECONDS + 60)) n=0
    while :; do
        n=$((n + 1))
        marked=$base/$1-$n
        mkdir -p "$marked"
        mount -t tmpfs "$1" "$marked"
        if seen "mount $marked" 2; then
            umount "$marked"
            seen "umount $marked" 60 && return
            break
        fi
        umount "$marked"
        [ "$SECONDS" -ge "$deadline" ] && break
    done
    echo "fulldiskinchroot: FAILED: the mount watcher did not report the check's own mount" \
        "$marked within 60 s"
    exit 1
}
table() { findmnt -rn -o TARGET,SOURCE,FSTYPE | LC_ALL=C sort; }
mark mark-start
start_mark=$marked
tests_before=$(table)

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

tests_after=$(table)
mark mark-end
end_mark=$marked
kill "$watcher"
wait "$watcher" 2>/dev/null || true
trap - EXIT
# What the watcher saw between the two marks, the check's own marks aside.
reached=$(
    on=0
    while read -r action target; do
        [ "$action $target" = "mount $end_mark" ] && break
        case "$target" in "$base"/mark-*) continue ;; esac
        [ "$on" = 1 ] && echo "$action $target"
        [ "$action $target" = "umount $start_mark" ] && on=1
    done <"$events"
)
if [ -n "$reached" ] || [ "$tests_before" != "$tests_after" ]; then
    echo "fulldiskinchroot: FAILED: the tests' mounts reached the namespace the root is in:"
    [ -n "$reached" ] && echo "$reached"
    diff <(echo "$tests_before") <(echo "$tests_after") || true
    status=1
fi
exit "$status"
