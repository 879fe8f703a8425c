#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the real program starts where a launcher or a terminal leaves it little:
# no display, closed standard descriptors, a tight address-space limit. It
# must show its window and work, or end with a message and a non-zero
# status; never hang, never dump core.
# Usage: tst_start_e2e.sh PROGRAM SCENARIO
APP=$(readlink -f "$1")
SCENARIO=$2
source "$(dirname "$0")/xsession.sh"

NO_DISPLAY_LINE='Сетковид: нужен графический сеанс — не удалось подключиться к дисплею (X11 или Wayland).'

# An X display number no server answers on.
unused_display() {
    local n=4242
    while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
    echo ":$n"
}

# Each row: what is missing, then the environment the program gets.
no_display_shows_one_line_and_ends_with_1() {
    local runtime=$XDG_RUNTIME_DIR # the session's own, made by xsession.sh
    local rows=(
        "no display at all|env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
        "no display and no runtime folder (su over ssh)|env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u XDG_RUNTIME_DIR"
        "a display no server answers on|env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=$(unused_display)"
        "Wayland with no compositor|env -u DISPLAY QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=setkovid-none-$$ XDG_RUNTIME_DIR=$runtime"
    )
    local row what environment status
    for row in "${rows[@]}"; do
        what=${row%%|*} environment=${row#*|}
        local dir="$E2E_DIR/run-${#what}"
        mkdir "$dir"
        # Cores allowed, written into the run's own folder, so that an abort shows.
        status=0
        (cd "$dir" && ulimit -c unlimited 2>/dev/null; ulimit -c "$(ulimit -Hc)"
         exec $environment "$APP") >"$dir/out" 2>"$dir/err" </dev/null || status=$?
        [ "$status" = 1 ] || fail "$what: status $status, not 1; stderr: $(cat "$dir/err")"
        [ "$(cat "$dir/err")" = "$NO_DISPLAY_LINE" ] || fail "$what: stderr is not the one line: $(cat "$dir/err")"
        [ ! -s "$dir/out" ] || fail "$what: printed on stdout: $(cat "$dir/out")"
        local cores; cores=$(find "$dir" -name 'core*' | wc -l)
        [ "$cores" = 0 ] || fail "$what: left a core file"
        pass "$what: the line, status 1, no core (core limit $(cd "$dir" && ulimit -Hc))"
    done
}

# runs_and_exits LABEL: once the window is painted, «Выход» ends it with 0.
runs_and_exits() {
    local started; started=$(now_ms)
    wait_for "$APP_PID" 15 window_shown || fail "$1: the window did not appear"
    wait_for "$APP_PID" 10 pixel_is "${FIELD[@]}" "$FIELD_COLOUR" || fail "$1: the window was not painted"
    # From elsewhere: a move to where the pointer already is never ends.
    park_pointer
    click "${EXIT[@]}"
    wait_app_end
    [ "$APP_STATUS" = 0 ] || fail "$1: «Выход» did not end it with 0: $APP_STATUS"
    pass "$1: window painted, «Выход» ends it with 0 ($(($(now_ms) - started)) ms)"
}

# A descriptor the launcher closed must not become the display connection,
# or Qt's warning (here: no runtime folder, a broken font configuration)
# goes into the X protocol stream and the program waits for ever.
closed_descriptor_with_a_warning_pending() {
    start_x none
    printf '<fontconfig><broken\n' >"$E2E_DIR/fonts.conf"
    local rows=(
        "2>&- and no XDG_RUNTIME_DIR|2|env -u XDG_RUNTIME_DIR"
        "2>&- and a broken font configuration|2|env FONTCONFIG_FILE=$E2E_DIR/fonts.conf"
        ">&- and no XDG_RUNTIME_DIR|1|env -u XDG_RUNTIME_DIR"
        "<&- and no XDG_RUNTIME_DIR|0|env -u XDG_RUNTIME_DIR"
    )
    local row what closed environment
    for row in "${rows[@]}"; do
        IFS='|' read -r what closed environment <<<"$row"
        case $closed in
            2) $environment "$APP" 2>&- & ;;
            1) $environment "$APP" >&- 2>/dev/null & ;;
            0) $environment "$APP" <&- 2>/dev/null & ;;
        esac
        APP_PID=$!
        runs_and_exits "$what"
    done
}

# Under an address-space limit the program either works or says why it
# stops; a hang (painting waiting for threads that could not start) fails.
memory_limits_work_or_end_with_a_message() {
    # A sanitizer reserves terabytes of address space for itself at start.
    if ldd "$APP" | grep -q 'libasan'; then
        echo "skipped: built with AddressSanitizer, which no address-space limit admits"
        exit 77
    fi
    start_x none
    local limit
    for limit in 150 200 250 300; do
        (ulimit -v $((limit * 1024)) && exec "$APP") >"$E2E_DIR/app.log" 2>&1 &
        APP_PID=$!
        local end=$(($(now_ms) + 30000)) outcome=hang
        while [ "$(now_ms)" -lt "$end" ]; do
            if process_ended "$APP_PID"; then outcome=ended; break; fi
            if window_shown && pixel_is "${FIELD[@]}" "$FIELD_COLOUR"; then outcome=painted; break; fi
            sleep 0.05
        done
        case $outcome in
            painted) runs_and_exits "ulimit -v $limit MB" ;;
            ended)
                wait_app_end
                [ "$APP_STATUS" != 0 ] || fail "ulimit -v $limit MB: ended by itself with status 0"
                grep -q '^Сетковид: ' "$E2E_DIR/app.log" \
                    || fail "ulimit -v $limit MB: status $APP_STATUS with no message: $(cat "$E2E_DIR/app.log")"
                pass "ulimit -v $limit MB: ended with $APP_STATUS and: $(grep '^Сетковид: ' "$E2E_DIR/app.log")" ;;
            hang) fail "ulimit -v $limit MB: neither painted nor ended in 30 s: $(cat "$E2E_DIR/app.log")" ;;
        esac
    done
}

"$SCENARIO"
