#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program on a real accessibility bus, read and driven by a client
# of that bus as a screen reader is (screen_reader.py), in a D-Bus session of
# its own.
# Usage: tst_screen_reader.sh PROGRAM SCENARIO
APP=$1
SCENARIO=$2
source "$(dirname "$0")/xsession.sh"
own_session_bus

start_x jwm
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$E2E_DIR/accessibility-bus.log" 2>&1 &
HELPER_PIDS+=($!)
wait_for "${HELPER_PIDS[0]}" 10 sh -c 'xprop -root AT_SPI_BUS | grep -q unix' \
    || fail "no accessibility bus: $(log_tail "$E2E_DIR/accessibility-bus.log")"
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
start_app
# Debian's own Python, which has the bus's bindings.
/usr/bin/python3 "$(dirname "$0")/screen_reader.py" "$SCENARIO" "$APP_PID" || fail "$SCENARIO"
pass "$SCENARIO"
