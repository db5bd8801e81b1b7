#!/usr/bin/env bash
# The chroot check (fulldiskinchroot.sh) judged on test programs whose behaviour is known: it
# passes programs that pass, fails a skipped row and a test's mount left in its namespace, is
# not disturbed by another program's mounts elsewhere on the machine, skips with the call that
# failed where no namespace can be made, and runs (never skips) inside a plain chroot.
# Another program's mounts are made in a private namespace of this test's own, which stands for
# the machine, so that none of them is ever seen outside it.
#   tst_fulldiskinchroot.sh SOURCE_DIR BUILD_DIR NAMESPACE_HELPER
set -uo pipefail
SKIPPED=77
source_dir=$1 build_dir=$2 helper=$3
check=$source_dir/tests/support/fulldiskinchroot.sh

if [ "$(id -u)" != 0 ]; then
    echo "SKIPPED: the chroot check needs root"
    exit "$SKIPPED"
fi
if ! why=$("$helper" true 2>&1); then
    echo "SKIPPED: $why"
    exit "$SKIPPED"
fi

# The programs live in the build folder, which the check's root binds in at the same path.
work=$(mktemp -d "$build_dir/fulldiskinchroot-rows.XXXXXX")
elsewhere=$(mktemp -d "${TMPDIR:-/tmp}/rovana-elsewhere.XXXXXX")
trap 'rm -rf --one-file-system "$work" "$elsewhere"' EXIT

program() {
    local name=$1
    shift
    printf '#!/bin/sh\n%s\n' "$@" >"$work/$name"
    chmod +x "$work/$name"
}
totals='echo "Totals: 1 passed, 0 failed, 0 skipped, 0 blacklisted, 1ms"'
# Waits (bounded) for a file that the other side makes.
waitfor='n=0; until [ -e "$1" ]; do n=$((n + 1)); [ $n -gt 1200 ] && exit 3; sleep 0.05; done'
program passes "$totals"
program skips 'echo "SKIP   : Fake::fullDisk() no full filesystem can be made here"' "$totals"
program leaves-a-mount 'mkdir -p /tmp/leak' 'mount -t tmpfs leak /tmp/leak || exit 4' "$totals"
program waits-for-a-mount-elsewhere "set -- '$work/mounted'" "touch '$work/started'" \
    "$waitfor" "$totals"
# The check itself, run by the check: inside the plain chroot it builds.
program runs-the-check "out=\$(bash '$check' '$source_dir' '$build_dir' '$helper' '$work/passes' 2>&1)" \
    'status=$?' 'echo "$out"' \
    'echo "$out" | grep -q "^fulldiskinchroot: passes: passed: Totals:" || exit 5' \
    'exit $status'

# Another program on the machine: a mount there before the check goes during it, and a new one
# comes, once the check's test program runs.
another_program_mounts() {
    "$helper" bash -c '
        check=$1 work=$2 elsewhere=$3
        shift 3
        waitfor() {
            local n=0
            until [ -e "$1" ]; do
                n=$((n + 1))
                [ $n -gt 1200 ] && return 1
                sleep 0.05
            done
        }
        mkdir "$elsewhere/before" "$elsewhere/during"
        mount -t tmpfs before "$elsewhere/before" || exit 90
        bash "$check" "$@" &
        running=$!
        if waitfor "$work/started"; then
            mount -t tmpfs during "$elsewhere/during" || exit 91
            umount "$elsewhere/before" || exit 92
        else
            echo "the test program did not start within 60 s"
        fi
        touch "$work/mounted"
        wait "$running"
    ' _ "$check" "$work" "$elsewhere" "$@"
}

passed=0 failures=0
# row NAME STATUS TEXT COMMAND...: the command ends with STATUS and its output holds TEXT.
row() {
    local name=$1 want=$2 text=$3
    shift 3
    local out status
    out=$("$@" 2>&1)
    status=$?
    if [ "$status" = "$want" ] && grep -qF -- "$text" <<<"$out"; then
        echo "PASS   : $name"
        passed=$((passed + 1))
    else
        echo "FAIL!  : $name: status $status (expected $want); expected in the output: $text"
        sed 's/^/    /' <<<"$out"
        failures=$((failures + 1))
    fi
}

row "programs that pass" 0 "fulldiskinchroot: passes: passed: Totals: 1 passed" \
    bash "$check" "$source_dir" "$build_dir" "$helper" "$work/passes" "$work/passes"
row "a skipped row fails the check" 1 \
    "fulldiskinchroot: skips: passed, rows SKIPPED: Totals:" \
    bash "$check" "$source_dir" "$build_dir" "$helper" "$work/passes" "$work/skips"
row "a test's mount left in the check's namespace fails it" 1 \
    "fulldiskinchroot: FAILED: the tests' mounts reached the namespace the root is in:" \
    bash "$check" "$source_dir" "$build_dir" "$helper" "$work/leaves-a-mount"
row "another program's mounts elsewhere meanwhile are not the check's" 0 \
    "fulldiskinchroot: waits-for-a-mount-elsewhere: passed" \
    another_program_mounts "$source_dir" "$build_dir" "$helper" "$work/waits-for-a-mount-elsewhere"
row "without CAP_SYS_ADMIN the check skips and names the call" "$SKIPPED" \
    "fulldiskinchroot: SKIPPED: no private mount namespace can be made here: unshare(CLONE_NEWNS): Operation not permitted (it needs CAP_SYS_ADMIN)" \
    setpriv --inh-caps=-sys_admin --bounding-set=-sys_admin \
    bash "$check" "$source_dir" "$build_dir" "$helper" "$work/passes"
row "inside a plain chroot the check runs and passes" 0 \
    "fulldiskinchroot: runs-the-check: passed" \
    bash "$check" "$source_dir" "$build_dir" "$helper" "$work/runs-the-check"

echo "Totals: $passed passed, $failures failed"
[ "$failures" = 0 ]
