#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test of the suite in folders of its own (e2e/hermetic.sh), removed
# after it, and makes sure that every process the test started ended with
# it: one still running is a fault of the test, named and ended here.
# Every ctest entry runs through this.
# Usage: run_test.sh COMMAND [ARGUMENT...]
set -uo pipefail
source "$(dirname "$0")/e2e/hermetic.sh"

dir=$(mktemp -d "${TMPDIR:-/tmp}/setkovid-test.XXXXXX") || exit 1
own_folders "$dir"
# The mark that every process the test starts inherits, services that a bus
# of the test starts on demand included.
mark=SETKOVID_TEST_DIR=$dir
env "$mark" "$@" &
test_pid=$!
trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT
status=0
wait "$test_pid" || status=$?
# A signal interrupts the wait: wait again for the test's own end.
while ! process_ended "$test_pid"; do wait "$test_pid" || status=$?; done

# marked: the processes that carry the mark, but this script's own.
marked() {
    local file pid
    for file in $(grep -lsxzF -- "$mark" /proc/[0-9]*/environ); do
        pid=${file#/proc/}
        echo "${pid%/environ}"
    done
}
# What ends as the test ends is given a moment.
for ((i = 0; i < 50; i++)); do
    left=$(marked)
    [ -z "$left" ] && break
    sleep 0.02
done
if [ -n "$left" ]; then
    echo "FAIL: the test left these processes running:" >&2
    ps -o pid=,args= -p "$(tr '\n' , <<<"$left" | sed 's/,$//')" >&2 || true
    # shellcheck disable=SC2086 # one PID a word
    end_process $left
    status=1
fi
rm -rf "$dir"
exit "$status"
