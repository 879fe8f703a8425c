# SPDX-License-Identifier: GPL-3.0-or-later
# A test's own home and temporary folders, and the end of what it started.
# The programs under test write their settings, caches and storage into the
# test's folder (window managers, session services, lintian), not into the
# user's; and they read no user's settings, so that a result does not depend
# on whose desktop the suite runs on. Sourced by xsession.sh and run_test.sh.

# own_folders DIR: HOME, the XDG folders and TMPDIR in DIR, made here; the
# desktop the test was started from out of reach.
own_folders() {
    export HOME=$1/home TMPDIR=$1/tmp XDG_RUNTIME_DIR=$1/runtime
    export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache \
        XDG_DATA_HOME=$HOME/.local/share XDG_STATE_HOME=$HOME/.local/state
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" "$TMPDIR"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    # A bus address nothing listens on: a program that looks for a session
    # bus finds none at once, rather than the user's, or one that D-Bus would
    # start for the display and leave running.
    export DBUS_SESSION_BUS_ADDRESS=unix:path=$XDG_RUNTIME_DIR/no-bus
    unset DISPLAY WAYLAND_DISPLAY XAUTHORITY SESSION_MANAGER AT_SPI_BUS_ADDRESS \
        DBUS_STARTER_ADDRESS DBUS_STARTER_BUS_TYPE
}

# end_process PID...: asks each process to end, and kills what is still
# there two seconds later (some services ignore SIGTERM); then reaps them.
end_process() {
    local pid waited
    for pid in "$@"; do kill -TERM "$pid" 2>/dev/null || true; done
    for pid in "$@"; do
        for ((waited = 0; waited < 100; waited++)); do
            process_ended "$pid" && break
            sleep 0.02
        done
        kill -KILL "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}

# process_ended PID: the process has ended (a zombie that nobody has waited
# for yet counts as ended).
process_ended() {
    local state
    state=$(ps -o stat= -p "$1" 2>/dev/null) || return 0
    [[ -z $state || $state == Z* ]]
}

# processes_marked MARK: the running processes whose environment holds MARK
# (NAME=VALUE), one PID a line.
processes_marked() {
    local file pid
    for file in $(grep -lsxzF -- "$1" /proc/[0-9]*/environ); do
        pid=${file#/proc/}
        pid=${pid%/environ}
        process_ended "$pid" || echo "$pid"
    done
}

# descendants PID: the process's children, their children and so on,
# the deepest first.
descendants() {
    local child
    for child in $(ps -o pid= --ppid "$1" 2>/dev/null); do
        descendants "$child"
        echo "$child"
    done
}
