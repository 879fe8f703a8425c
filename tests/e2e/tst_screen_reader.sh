#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real accessibility bus, read and driven by a client
# of that bus as a screen reader is (screen_reader.py), in a D-Bus session of
# its own.
# Usage: tst_screen_reader.sh PROGRAM SCENARIO
if [ -z "${SETKOVID_OWN_SESSION:-}" ]; then
    SETKOVID_OWN_SESSION=1 exec dbus-run-session -- bash "$0" "$@"
fi
APP=$1
SCENARIO=$2
source "$(dirname "$0")/xsession.sh"

BUS_PID=
trap 'kill "$BUS_PID" 2>/dev/null || true; wait "$BUS_PID" 2>/dev/null || true; cleanup' EXIT

start_x jwm
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/bus.log" 2>&1 &
BUS_PID=$!
wait_until 10 sh -c 'xprop -root AT_SPI_BUS | grep -q unix' || fail "no accessibility bus"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
# Debian's own Python, which has the bus's bindings.
/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$SCENARIO" "$APP_PID" || fail "$SCENARIO"
pass "$SCENARIO"
