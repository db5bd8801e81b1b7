#!/usr/bin/env bash
# Runs a test's command with a temporary folder (TMPDIR) of its own, made below BASE, and fails
# the test when anything is left there once the command ended: the web engine writes its profile
# as the test process exits, and a folder removed before that would come back in the system's
# temporary folder. The folder is removed either way.
#   owntmpdir.sh BASE COMMAND [ARGUMENT...]
set -uo pipefail

if [ $# -lt 2 ]; then
    echo "usage: owntmpdir.sh BASE COMMAND [ARGUMENT...]" >&2
    exit 2
fi
base=$1
shift
mkdir -p "$base" || exit 1
# A folder of each run's own: the same test may run twice at once from one build.
folder=$(mktemp -d "$base/XXXXXX") || exit 1

# Without a session's runtime folder (root without a login) Qt would make one in the temporary
# folder: the run gets one of its own beside it instead, which is no leftover of the test's.
runtime=
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    runtime=$folder-runtime
    mkdir -m 0700 "$runtime" || exit 1
    export XDG_RUNTIME_DIR=$runtime
fi

TMPDIR=$folder "$@"
status=$?

if [ -n "$(ls -A "$folder")" ]; then
    echo "FAIL: the test left this in the temporary folder ($folder):"
    (cd "$folder" && find . -mindepth 1 | sort | head -n 40)
    if [ "$status" -eq 0 ]; then status=1; fi
fi
rm -rf "$folder" ${runtime:+"$runtime"}
exit "$status"
