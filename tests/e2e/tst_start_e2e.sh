#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# How the real program starts where a launcher or a terminal leaves it little:
# no display, closed standard descriptors, a tight address-space limit, a
# slow X connection. It must show its window and work, or end with a message
# and a non-zero status; never hang, never dump core, never hold up the rest
# of the desktop.
# Usage: tst_start_e2e.sh PROGRAM SCENARIO [ARGUMENTS]
APP=$(readlink -f "$1")
SCENARIO=$2
shift 2
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/xsession.sh"

MEMORY_LINE='Сетковид: не хватает памяти, программа остановлена.'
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

# found_window: the program's window is shown; WID is it.
found_window() { WID=$(program_windows | head -n1); [ -n "$WID" ]; }

# runs_and_exits LABEL: once the window is painted, «Выход» ends it with 0.
runs_and_exits() {
    local started; started=$(now_ms)
    wait_for "$APP_PID" 15 found_window || fail "$1: the window did not appear"
    wait_for "$APP_PID" 10 painted || fail "$1: the window was not painted"
    # From elsewhere: a move to where the pointer already is never ends.
    park_pointer
    click "$(dev "${EXIT[0]}")" "$(dev "${EXIT[1]}")"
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

# Under an address-space limit the program shows its window and works, or,
# where the limit is below what it needs at any density, says so at once in
# its memory line and ends with 1. A hang (painting waiting for threads that
# could not start), a crash (D-Bus, fontconfig or the painting of the window
# short of memory) or a line cut short fails. At 150 and 200 % the pictures
# and the backdrop take more memory, and another backdrop is drawn at 125 to
# 175 %. Each row: the density, then limits in MB with what they must give;
# among them the limits where the program once crashed (102 MB at every
# density, 140 MB at 150 %, 230 MB after fontconfig ran out) or refused to
# start a thread (up to 290 MB at 125 to 175 %).
memory_limits_work_or_end_with_a_message() {
    # A sanitizer reserves terabytes of address space for itself at start.
    # ldd's whole output is read first: grep -q quitting at the first match
    # would end ldd by SIGPIPE, which pipefail takes for a failure.
    local libraries
    libraries=$(ldd "$APP")
    if grep -q 'libasan' <<<"$libraries"; then
        echo "skipped: built with AddressSanitizer, which no address-space limit admits"
        exit 77
    fi
    local rows=(
        "1 90:line 102:line 110:window 150:window 200:window 230:window 300:window"
        "1.25 102:line 150:window 200:window 230:window 290:window"
        "1.5 102:line 110:window 140:window 150:window 200:window 230:window 290:window"
        "1.75 102:line 200:window 230:window 290:window"
        "2 102:line 108:line 150:window 200:window 230:window 300:window 400:window"
    )
    local row cases case
    for row in "${rows[@]}"; do
        read -r SCALE cases <<<"$row"
        export QT_SCALE_FACTOR=$SCALE
        start_x none "$(screen_for "$SCALE")"
        for case in $cases; do
            limit_row "${case%:*}" "${case#*:}"
        done
        kill "$XVFB_PID"
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
    done
}
limit_row() { # limit_row MB window|line: one run under that address-space limit
    local expected=$2 label="ulimit -v $1 MB at $SCALE"
    start_under_limit "$1"
    case $OUTCOME in
        painted)
            [ "$expected" = window ] || fail "$label: the window, where the memory line was due"
            runs_and_exits "$label" ;;
        ended)
            wait_app_end
            [ "$APP_STATUS" -lt 128 ] || fail "$label: killed by signal $((APP_STATUS - 128)): $(cat "$E2E_DIR/app.log")"
            [ "$expected" = line ] || fail "$label: ended with $APP_STATUS, where the window was due: $(cat "$E2E_DIR/app.log")"
            [ "$APP_STATUS" = 1 ] && [ "$(cat "$E2E_DIR/app.log")" = "$MEMORY_LINE" ] \
                || fail "$label: status $APP_STATUS and not the memory line alone: $(cat "$E2E_DIR/app.log")"
            pass "$label: status 1 and $MEMORY_LINE" ;;
        hang) fail "$label: neither painted nor ended in 30 s: $(cat "$E2E_DIR/app.log")" ;;
    esac
}

# one_run MB: what one start under the limit did.
one_run() {
    start_under_limit "$1"
    local outcome=$OUTCOME log=$E2E_DIR/app.log
    case $OUTCOME in
        painted)
            outcome=window
            # «Выход», as a pupil leaves it: a crash after the first paint counts.
            client_origin
            park_pointer
            click "$(dev "${EXIT[0]}")" "$(dev "${EXIT[1]}")"
            wait_app_end
            [ "$APP_STATUS" = 0 ] || outcome=exit:$APP_STATUS ;;
        ended)
            wait_app_end
            if [ "$APP_STATUS" -ge 128 ]; then
                outcome=crash:$((APP_STATUS - 128))
            elif [ "$APP_STATUS" = 1 ] && [ "$(cat "$log")" = "$MEMORY_LINE" ]; then
                outcome=line
            elif grep -q "^${MEMORY_LINE%%:*}: " "$log" && ! grep -q '[.:]$' <(grep "^${MEMORY_LINE%%:*}: " "$log"); then
                outcome=cut
            elif grep -q "^${MEMORY_LINE%%:*}: " "$log"; then
                outcome=other
            else
                outcome=status:$APP_STATUS
            fi ;;
        hang) stop_app ;;
    esac
    if [ "$outcome" != window ] && [ "$outcome" != line ] && [ -n "${SCAN_LOGS:-}" ]; then
        cp "$log" "$SCAN_LOGS/$SCALE-$1-$outcome.log"
    fi
    echo "$outcome"
}

# The start under address-space limits, run after run, at one density (the
# scan of scripts/robustness): at each limit the program must show its window
# (always from 200 MB up), or end at once with its memory line and status 1;
# never crash, hang, say anything else, or leave a line cut short. Prints a
# row a limit with what its runs did (window, line, crash:SIGNAL, status:N,
# cut, other, hang, exit:N for a «Выход» that did not end it with 0), and
# fails when any run did other than it must. SCAN_LOGS, when set, is a folder
# that keeps the output of each such run.
# memory_scan DENSITY RUNS LIMIT... (limits in MB)
memory_scan() {
    export QT_SCALE_FACTOR=$1
    SCALE=$1
    local runs=$2 limit run results allowed bad=0
    shift 2
    start_x none "$(screen_for "$SCALE")"
    for limit in "$@"; do
        results=()
        for ((run = 0; run < runs; run++)); do
            results+=("$(one_run "$limit")")
        done
        echo "$SCALE $limit $(printf '%s\n' "${results[@]}" | sort | uniq -c \
            | awk '{ printf "%s%s×%s", (NR > 1 ? " " : ""), $2, $1 }')"
        allowed='window|line'
        [ "$limit" -lt 200 ] || allowed=window
        if printf '%s\n' "${results[@]}" | grep -qvxE "$allowed"; then bad=1; fi
    done
    return "$bad"
}

# screen_for DENSITY: a screen the window fits at that density.
screen_for() { [ "$1" = 1 ] && echo 1024x768 || echo 3840x2160; }

# slow_connection DELAY: a slow X connection to the display (a proxy holding
# each direction DELAY ms); SLOW_DISPLAY is the DISPLAY that reaches it.
slow_connection() {
    /usr/bin/python3 "$HERE/slow_x_connection.py" "/tmp/.X11-unix/X${DISPLAY#:}" "$1" \
        >"$E2E_DIR/slow.out" 2>"$E2E_DIR/slow.log" &
    HELPER_PIDS+=($!)
    wait_for "$!" 5 test -s "$E2E_DIR/slow.out" || fail "no slow connection: $(log_tail "$E2E_DIR/slow.log")"
    SLOW_DISPLAY=127.0.0.1:$(head -n1 "$E2E_DIR/slow.out")
}

# The X server goes away while the program starts (a session ended, a thin
# client switched off): the program ends with status 1 and one line of its
# own in Russian, never Qt's or Xlib's English, never a core. Each row: when
# the server is killed. "made": once the window exists, before or as it
# shows, over a slow connection that draws the start out; "shown": once the
# window is up. Then the same for a Wayland compositor under the shown
# window. (Killed while Qt itself sets up its screens, Qt 6.4 may read
# through a null reply, before the program can say anything.)
display_lost_during_the_start_gives_one_line() {
    local lost_line='Сетковид: связь с дисплеем (X11 или Wayland) прервалась, программа остановлена.'
    local moment
    for moment in made shown; do
        start_x none
        local dir="$E2E_DIR/lost-$moment" display=$DISPLAY
        mkdir "$dir"
        if [ "$moment" = made ]; then
            slow_connection 25
            display=$SLOW_DISPLAY
        fi
        (cd "$dir" && ulimit -c unlimited 2>/dev/null; ulimit -c "$(ulimit -Hc)"
         DISPLAY=$display exec "$APP") >"$dir/out" 2>"$dir/err" </dev/null &
        APP_PID=$!
        if [ "$moment" = made ]; then
            wait_for "$APP_PID" 20 window_made || fail "$moment: no window: $(log_tail "$dir/err")"
        else
            wait_for "$APP_PID" 15 found_window || fail "$moment: the window did not appear: $(log_tail "$dir/err")"
        fi
        kill -KILL "$XVFB_PID"
        wait "$XVFB_PID" 2>/dev/null || true
        XVFB_PID=
        wait_app_end
        [ "$APP_STATUS" != running ] || fail "$moment: still running 10 s after its display went away"
        [ "$APP_STATUS" = 1 ] || fail "$moment: status $APP_STATUS, not 1; stderr: $(cat "$dir/err")"
        [ "$(cat "$dir/err")" = "$lost_line" ] || fail "$moment: stderr is not the one line: $(cat "$dir/err")"
        [ -z "$(find "$dir" -name 'core*')" ] || fail "$moment: left a core file"
        pass "display gone once the window was $moment: status 1, $lost_line"
        end_helpers
    done
    # The same under Wayland: the compositor goes away under the shown window.
    [ "$PROGRAM_HAS_WAYLAND" = 1 ] || return 0
    start_weston
    start_wayland_app
    end_process "$WM_PID"
    WM_PID=
    wait_app_end
    [ "$APP_STATUS" = 1 ] || fail "Wayland: status $APP_STATUS, not 1; stderr: $(cat "$E2E_DIR/app.log")"
    [ "$(cat "$E2E_DIR/app.log")" = "$lost_line" ] || fail "Wayland: stderr is not the one line: $(cat "$E2E_DIR/app.log")"
    pass "compositor gone under the window: status 1, $lost_line"
}
# window_made: the program's window exists, mapped or not.
window_made() { [ -n "$(xdotool search --all --pid "$APP_PID" --name '^Сетковид$' 2>/dev/null)" ]; }
end_helpers() {
    local pid
    for pid in "${HELPER_PIDS[@]}"; do end_process "$pid"; done
    HELPER_PIDS=()
}

# A thin client or a terminal server reaches its X server over a network: 25
# ms each way here. The program's start there must hold up no other program
# of the display (as a grab of the server does, for every round trip it
# spans), and a program stopped at any moment of its start (a debugger's
# breakpoint, a suspended job) must leave the display serving everyone.
# Another client times its round trips meanwhile; the program is stopped every
# 0.2 s of its running, from its launch until a second after its window
# shows, and the display asked to answer. Only then is the window's paint
# read, a whole screen's worth of pixels that would hold the timer up itself.
# Usage: ... slow_connection_holds_up_no_other_client ROUND_TRIPS_PROGRAM DENSITY
slow_connection_holds_up_no_other_client() {
    local round_trips=$1 delay=25 bound=250
    export QT_SCALE_FACTOR=$2
    SCALE=$2
    start_x openbox "$([ "$SCALE" = 2 ] && echo 3840x2160 || echo 1920x1080)"
    slow_connection "$delay"
    "$round_trips" >"$E2E_DIR/round_trips.out" 2>&1 &
    local timer=$!
    HELPER_PIDS+=($timer)
    wait_until 5 grep -q '^ready$' "$E2E_DIR/round_trips.out" || fail "no round-trip timer: $(cat "$E2E_DIR/round_trips.out")"

    DISPLAY=$SLOW_DISPLAY "$APP" >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    local started shown= stops=0
    started=$(now_ms)
    while [ -z "$shown" ] || [ $(($(now_ms) - shown)) -lt 1000 ]; do
        process_ended "$APP_PID" && fail "the program ended: $(cat "$E2E_DIR/app.log")"
        [ $(($(now_ms) - started)) -lt 20000 ] || fail "no window in 20 s: $(cat "$E2E_DIR/app.log")"
        if [ -z "$shown" ] && found_window; then shown=$(now_ms); fi
        sleep 0.2
        kill -STOP "$APP_PID"
        stops=$((stops + 1))
        if ! timeout 2 xdpyinfo >/dev/null 2>&1; then
            kill -CONT "$APP_PID"
            fail "stopped $(($(now_ms) - started)) ms into its start, the program froze the display: no answer in 2 s"
        fi
        kill -CONT "$APP_PID"
    done
    kill -TERM "$timer"
    wait "$timer" || fail "the round-trip timer failed: $(cat "$E2E_DIR/round_trips.out")"
    local longest; longest=$(sed -n 's/^\([0-9.]*\) ms longest.*/\1/p' "$E2E_DIR/round_trips.out")
    [ -n "$longest" ] || fail "no figure from the round-trip timer: $(cat "$E2E_DIR/round_trips.out")"
    awk -v l="$longest" -v b="$bound" 'BEGIN { exit !(l <= b) }' \
        || fail "another program waited $longest ms for one round trip while this one started (bound $bound ms): $(tail -n1 "$E2E_DIR/round_trips.out")"
    wait_for "$APP_PID" 10 painted || fail "the window over the slow connection was not painted"
    pass "at $SCALE over a $delay ms connection: shown in $((shown - started)) ms and painted," \
         "the display answering at each of $stops stops, another program's longest round trip $longest ms"
}

"$SCENARIO" "$@"
