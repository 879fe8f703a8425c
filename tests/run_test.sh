#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs one test of the suite in folders of its own (e2e/hermetic.sh), removed
# after it, and makes sure that every process the test started ended with
# it: one still running is a fault of the test, named and ended here. With
# --within, a test that has no verdict after that many seconds fails, and
# the processes it was waiting on are named.
# Every ctest entry runs through this.
# Usage: run_test.sh [--within SECONDS] COMMAND [ARGUMENT...]
set -uo pipefail
source "$(dirname "$0")/e2e/hermetic.sh"

within=
if [ "${1:-}" = --within ]; then
    within=$2
    shift 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/setkovid-test.XXXXXX") || exit 1
own_folders "$dir"
# The mark that every process the test starts inherits, services that a bus
# of the test starts on demand included.
mark=SETKOVID_TEST_DIR=$dir

# marked: the processes that carry the mark.
marked() { processes_marked "$mark"; }
# show PID...: each process with its command line.
show() { [ $# -eq 0 ] || ps -o pid=,args= -p "$(IFS=,; echo "$*")" || true; }

env "$mark" "$@" &
test_pid=$!
trap 'kill -TERM "$test_pid" 2>/dev/null' TERM INT
watchdog=
if [ -n "$within" ]; then
    (
        sleep "$within"
        echo "FAIL: no verdict after $within s; still running:"
        # shellcheck disable=SC2046 # one PID a word
        show $(marked)
        kill -TERM "$test_pid"
    ) >&2 &
    watchdog=$!
fi
status=0
wait "$test_pid" || status=$?
# A signal interrupts the wait: wait again for the test's own end.
while ! process_ended "$test_pid"; do wait "$test_pid" || status=$?; done
if [ -n "$watchdog" ]; then
    if process_ended "$watchdog"; then
        status=1
    else
        # shellcheck disable=SC2046 # one PID a word
        end_process $(descendants "$watchdog") "$watchdog"
    fi
fi

# What ends as the test ends is given a moment.
for ((i = 0; i < 50; i++)); do
    left=$(marked)
    [ -z "$left" ] && break
    sleep 0.02
done
if [ -n "$left" ]; then
    echo "FAIL: the test left these processes running:" >&2
    # shellcheck disable=SC2086 # one PID a word
    show $left >&2
    # shellcheck disable=SC2086
    end_process $left
    status=1
fi
rm -rf "$dir"
exit "$status"
