# SPDX-License-Identifier: GPL-3.0-or-later
# A real X display for end-to-end tests: Xvfb and a window manager (or a
# Wayland compositor on it), started and stopped by PID. Sourced by the tests;
# needs APP (the program to run). QT_SCALE_FACTOR, when set, is the screen
# density the program runs at.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/hermetic.sh"
# SETKOVID_PROGRAM, when set, is the program the tests run in place of the
# one the tree built (scripts/portable runs them on its one-file program).
# SETKOVID_PROGRAM_WAYLAND=0 says it has no Wayland platform of Qt's (X11
# alone, through XWayland under Wayland): a test's native-Wayland part does
# not apply.
# The Wine tests source this file before they name their program.
[ -z "${SETKOVID_PROGRAM:-}" ] || APP=$SETKOVID_PROGRAM
PROGRAM_HAS_WAYLAND=${SETKOVID_PROGRAM_WAYLAND:-1}

now_ms() { date +%s%3N; }
# wait_until SECONDS COMMAND...: polls until the command succeeds.
wait_until() {
    local end=$(( $(now_ms) + $1 * 1000 )); shift
    until "$@" >/dev/null 2>&1; do
        [ "$(now_ms)" -ge "$end" ] && return 1
        sleep 0.02
    done
}

# The Qt platform the caller may have chosen (QT_QPA_PLATFORM=offscreen, a
# theme, a style) reaches neither the program on its real display nor the
# desktop's own Qt programs (KWin, and kglobalaccel5 that its session bus
# starts), which would draw offscreen and outlive the test. QT_SCALE_FACTOR is
# the test's own choice.
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_QPA_PLATFORM_PLUGIN_PATH QT_PLUGIN_PATH \
    QT_STYLE_OVERRIDE QT_FONT_DPI QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING \
    QT_AUTO_SCREEN_SCALE_FACTOR QT_DEVICE_PIXEL_RATIO

E2E_DIR=$(mktemp -d)
# The test's own home, XDG folders (the runtime folder too, so that parallel
# tests share nothing) and temporary folder.
own_folders "$E2E_DIR"
XVFB_PID= WM_PID= APP_PID= SESSION_BUS_PID=
HELPER_PIDS=() # what a test starts besides these
cleanup() {
    local pid
    for pid in $APP_PID $WM_PID "${HELPER_PIDS[@]}" $SESSION_BUS_PID $XVFB_PID; do
        # shellcheck disable=SC2046 # one PID a word
        end_process $(descendants "$pid") "$pid"
    done
    rm -rf "$E2E_DIR"
}
trap cleanup EXIT

# wait_for PID SECONDS COMMAND...: as wait_until, but fails at once when the
# process PID ends first: what it was to do will not come, and the test says
# so now, not at its time-out.
wait_for() {
    local pid=$1 seconds=$2
    shift 2
    wait_until "$seconds" done_or_ended "$pid" "$@" && ! process_ended "$pid"
}
done_or_ended() { process_ended "$1" || "${@:2}"; }
# log_tail FILE: the last lines of a log, for a failure's reason.
log_tail() { tail -n 5 "$1" 2>/dev/null | tr '\n' ' '; }

# own_session_bus: a session bus of the test's own, as the desktops' window
# managers need one. It runs from a configuration of its own, so that no user's
# bus settings apply; it and the services it starts on demand (KWin's
# kglobalaccel5, Xfce's xfconfd, dconf) end with the test, and none of them
# holds the test's output open.
own_session_bus() {
    cat >"$E2E_DIR/session-bus.conf" <<CONFIG
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$XDG_RUNTIME_DIR/bus</listen>
  <auth>EXTERNAL</auth>
  <standard_session_servicedirs/>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONFIG
    dbus-daemon --config-file="$E2E_DIR/session-bus.conf" --fork --print-pid=3 --print-address=4 \
        3>"$E2E_DIR/bus.pid" 4>"$E2E_DIR/bus.address" </dev/null >/dev/null 2>"$E2E_DIR/bus.log" \
        || fail "no session bus: $(cat "$E2E_DIR/bus.log")"
    SESSION_BUS_PID=$(head -n1 "$E2E_DIR/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$E2E_DIR/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
}

SCALE=${QT_SCALE_FACTOR:-1}
# dev N: N window pixels in device pixels at the density, halves up as Qt
# rounds them.
dev() { awk -v n="$1" -v s="$SCALE" 'BEGIN { printf "%d", int(n * s + 0.5) }'; }

fail() { echo "FAIL: $*" >&2; exit 1; }
# holds PATTERN COMMAND...: the command succeeds and its output holds PATTERN.
# Not `COMMAND | grep -q`: grep leaves at the first match, and a command that
# is still writing (xprop draws the icon in more than one write) dies of
# SIGPIPE, which pipefail takes for a failure.
holds() { local out; out=$("${@:2}") || return 1; grep -q -- "$1" <<<"$out"; }
pass() { echo "ok: $*"; }

# start_x WM [SCREEN]: WM is openbox, jwm, xfwm4, mutter, kwin (without
# compositing), kwin_composited (as a KDE desktop runs it, needs a session
# bus), i3 (a tiling one) or none; SCREEN the screen's size, 1024x768 unless given.
start_x() {
    Xvfb -displayfd 9 -screen 0 "${2:-1024x768}x24" -nolisten tcp -noreset 9>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
    XVFB_PID=$!
    wait_for "$XVFB_PID" 10 test -s "$E2E_DIR/display" || fail "Xvfb did not start: $(log_tail "$E2E_DIR/xvfb.log")"
    export DISPLAY=":$(head -n1 "$E2E_DIR/display")" LANG=C.UTF-8
    unset QT_QPA_PLATFORM
    setxkbmap -layout us,ru
    # Services the window manager starts through its session bus draw on
    # this display too.
    if [ -n "$SESSION_BUS_PID" ]; then
        dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR LANG
    fi
    case "$1" in
        openbox) openbox --sm-disable >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        jwm) jwm >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        xfwm4) xfwm4 --compositor=off >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        mutter) mutter --x11 --replace --sm-disable >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        kwin) KWIN_COMPOSE=N kwin_x11 --replace >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        kwin_composited) kwin_x11 --replace >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        i3)
            # Its own settings: none of the user's, and no first-run wizard.
            printf 'font pango:DejaVu Sans 8\n' >"$E2E_DIR/i3.config"
            i3 -c "$E2E_DIR/i3.config" >"$E2E_DIR/wm.log" 2>&1 &
            WM_PID=$!
            ;;
        none) return 0 ;;
        *) fail "unknown window manager $1" ;;
    esac
    wait_for "$WM_PID" 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' \
        || fail "no window manager $1: $(log_tail "$E2E_DIR/wm.log")"
    if [ "$1" = kwin_composited ]; then
        wait_for "$WM_PID" 10 kwin_compositing || fail "KWin does not composite: $(log_tail "$E2E_DIR/wm.log")"
    fi
}
kwin_compositing() {
    dbus-send --session --print-reply --dest=org.kde.KWin /Compositor \
        org.freedesktop.DBus.Properties.Get string:org.kde.kwin.Compositing string:active \
        | grep -q 'boolean true'
}

# Where the controls are in the client area, in window pixels: a point that
# a click on each reaches; and a point of the pale cyan field between the
# pictures, painted once the window is.
START=(128 20) ACCEPT=(484 396) NEXT=(484 436) EXIT=(212 452) T1=(448 366) T2=(544 366)
FIELD=(370 200) FIELD_COLOUR=C3FFFF
# Points on the pictures and the caption, and their colours.
MARK_1=(92 175) MARK_2=(306 299) DOT_1=(404 175) DOT_7=(653 175)
CAPTION=(533 4) WALLS=($((386 + 18)) $((50 + 125 - 2))) # the walls' top-left corner on p2
RED=FF0000 GREEN=288C28 DARK_BLUE=0000C0 HOUSE_BLUE=0000FF
# The house's vertices, as a pupil who gets every one right types them.
VERTICES=(-7,1 5,-6 -3,0 0,-6 -4,-1 -6,-4 4,-4 2,-1 -5,3 5,1 3,3)

# program_windows: the program's visible windows, its messages too.
program_windows() { xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Сетковид$' 2>/dev/null; }
window_shown() { [ -n "$(program_windows)" ]; }
message_is_open() { [ "$(program_windows | wc -l)" -ge 2 ]; }
message_is_closed() { [ "$(program_windows | wc -l)" -eq 1 ]; }

# start_app: runs the program and sets WID to its window once it is painted,
# and ORIGIN_X, ORIGIN_Y to its client area's place on the screen.
start_app() {
    "$APP" >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_for "$APP_PID" 15 window_shown || fail "the window did not appear: $(log_tail "$E2E_DIR/app.log")"
    WID=$(program_windows | head -n1)
    # Mapped is not painted, nor always in its place yet: wait for the field.
    wait_for "$APP_PID" 10 painted || fail "the window was not painted: $(log_tail "$E2E_DIR/app.log")"
}
painted() { client_origin && pixel_is "$(dev "${FIELD[0]}")" "$(dev "${FIELD[1]}")" "$FIELD_COLOUR"; }

# stop_app: ends the program if it still runs.
stop_app() {
    if [ -n "$APP_PID" ]; then
        end_process "$APP_PID"
        APP_PID=
    fi
}

# client_origin: ORIGIN_X, ORIGIN_Y from the window's place now.
client_origin() {
    local info; info=$(xwininfo -id "$WID")
    ORIGIN_X=$(sed -n 's/.*Absolute upper-left X: *\(-\?[0-9]*\)$/\1/p' <<<"$info")
    ORIGIN_Y=$(sed -n 's/.*Absolute upper-left Y: *\(-\?[0-9]*\)$/\1/p' <<<"$info")
}

# start_under_limit MB: runs the program under an address-space limit of MB
# and waits up to 30 s; OUTCOME is then painted (its window is; WID is it),
# ended or hang; the program's output is in app.log.
start_under_limit() {
    (ulimit -v $(($1 * 1024)) && exec "$APP") >"$E2E_DIR/app.log" 2>&1 </dev/null &
    APP_PID=$!
    local end=$(($(now_ms) + 30000))
    OUTCOME=hang
    while [ "$(now_ms)" -lt "$end" ]; do
        if process_ended "$APP_PID"; then OUTCOME=ended; return; fi
        if WID=$(program_windows | head -n1) && [ -n "$WID" ] && painted 2>/dev/null; then
            OUTCOME=painted
            return
        fi
        sleep 0.05
    done
}

# The client area's top-left corner on the screen, where the program puts it.
ORIGIN_X=19 ORIGIN_Y=61

# pixel X Y: the colour at client pixel (X, Y) (device pixels) as RRGGBB.
pixel() {
    import -window root -crop "1x1+$((ORIGIN_X + $1))+$((ORIGIN_Y + $2))" -depth 8 txt:- \
        | tail -n1 | grep -o '#[0-9A-Fa-f]\{6\}' | tr -d '#' | tr a-f A-F
}
pixel_is() { [ "$(pixel "$1" "$2")" = "$3" ]; }
expect_pixel() {
    local got; got=$(pixel "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: pixel ($1, $2) is $got, not $3"
}

# click X Y: a real click at client pixel (X, Y).
click() { xdotool mousemove --sync $((ORIGIN_X + $1)) $((ORIGIN_Y + $2)) click 1; }
park_pointer() { xdotool mousemove --sync 1000 750; }
typed() { xdotool type --delay 120 -- "$1"; }
key() { xdotool key --delay 40 "$@"; }

answer() { # answer X Y: types into both boxes, replacing what was there
    click "${T1[@]}"; key ctrl+a BackSpace; typed "$1"
    click "${T2[@]}"; key ctrl+a BackSpace; typed "$2"
}
# answer_every_vertex: «Начало», then every vertex answered right, accepted
# and left by «Дальше», as a pupil who gets every one right does.
answer_every_vertex() {
    local pair
    click "${START[@]}"
    for pair in "${VERTICES[@]}"; do
        answer "${pair%,*}" "${pair#*,}"
        click "${ACCEPT[@]}"
        click "${NEXT[@]}"
    done
}

# differing_pixels IMAGE IMAGE: how many pixels of the two differ.
differing_pixels() { /usr/bin/compare -metric AE "$1" "$2" null: 2>&1 || true; }

# wait_app_end: waits for the program to end; its status is then in APP_STATUS
# ("running" if it did not end).
wait_app_end() {
    APP_STATUS=running
    wait_until 10 process_ended "$APP_PID" || return 0
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
    APP_PID=
}

# start_weston [xwayland]: a Wayland compositor (weston, 1024 x 768) in a
# window on a larger Xvfb display, so that xdotool's pointer can enter it from
# outside; WESTON_X, WESTON_Y are its output's place on that display. With
# "xwayland", weston runs an X server of its own too, XWAYLAND_DISPLAY.
start_weston() {
    start_x none 1280x1024
    # No fade-in at start: while weston fades its output in, the curtain over it
    # takes the pointer, and a click on a window then reaches nobody.
    printf '[core]\nidle-time=0\nxwayland=%s\n[input-method]\npath=\n[shell]\npanel-position=none\nstartup-animation=none\n' \
        "$([ "${1:-}" = xwayland ] && echo true || echo false)" >"$E2E_DIR/weston.ini"
    WAYLAND_SOCKET_NAME=setkovid-test
    weston --backend=x11-backend.so --use-pixman --width=1024 --height=768 \
        --socket="$WAYLAND_SOCKET_NAME" --debug --config="$E2E_DIR/weston.ini" \
        >"$E2E_DIR/weston.log" 2>&1 &
    WM_PID=$!
    wait_for "$WM_PID" 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_SOCKET_NAME" \
        || fail "weston did not start: $(log_tail "$E2E_DIR/weston.log")"
    wait_until 10 sh -c 'xwininfo -root -children | grep -q "Weston Compositor"' || fail "no weston window"
    local info; info=$(xwininfo -id "$(xwininfo -root -children | awk '/Weston Compositor/ { print $1; exit }')")
    WESTON_X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
    WESTON_Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
    if [ "${1:-}" = xwayland ]; then
        wait_until 10 grep -q 'xserver listening on display :' "$E2E_DIR/weston.log" || fail "no XWayland"
        XWAYLAND_DISPLAY=$(grep -o 'xserver listening on display :[0-9]*' "$E2E_DIR/weston.log" | grep -o ':[0-9]*$')
    fi
}

# start_wayland_app: runs the program as a native Wayland client of weston
# and waits until weston shows its window.
start_wayland_app() {
    WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME QT_QPA_PLATFORM=wayland "$APP" >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_for "$APP_PID" 15 wayland_client_area || fail "no window in weston's scene: $(log_tail "$E2E_DIR/app.log")"
}

# wayland_client_area: prints the program's client area in weston as
# WIDTHxHEIGHT+X+Y (output pixels): the opaque part of its top-level view.
wayland_client_area() {
    WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME timeout 5 weston-debug scene-graph 2>/dev/null \
        | awk -v pid="PID $APP_PID," '
            /View [0-9]+ \(role xdg_toplevel/ { mine = index($0, pid) > 0; next }
            mine && /\[opaque: / {
                gsub(/[\[\]():,>-]/, " ")
                printf "%dx%d+%d+%d\n", $4 - $2, $5 - $3, $2, $3
                found = 1; exit
            }
            END { exit !found }'
}

# weston_point X Y: moves the pointer to output pixel (X, Y) of weston.
# (Not --sync: xdotool then waits seconds for a move to where it already is.)
weston_point() { xdotool mousemove $((WESTON_X + $1)) $((WESTON_Y + $2)); sleep 0.05; }

# weston_screenshot FILE: weston's output as a PNG; fails without one.
weston_screenshot() {
    local dir; dir=$(mktemp -d -p "$E2E_DIR")
    (cd "$dir" && WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME timeout 10 weston-screenshooter >/dev/null 2>&1) \
        && mv "$dir"/*.png "$1"
    local status=$?
    rm -rf "$dir"
    return $status
}
