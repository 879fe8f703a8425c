#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The window on the desktops' own window managers at 100, 150 and 200 %: one
# fixed size and place, never maximised or full screen, whatever is asked of
# it, and showing exactly the picture Qt paints off screen at that density.
# Under native Wayland (weston) it survives every action of the compositor
# with its size and picture.
# Usage: tst_desktops_e2e.sh PROGRAM WINDOW_PICTURE fixed_window WM SCALE
#        tst_desktops_e2e.sh PROGRAM WINDOW_PICTURE wayland_window ACTION
#        tst_desktops_e2e.sh PROGRAM WINDOW_PICTURE message_box_over_the_window WM
#        tst_desktops_e2e.sh PROGRAM WINDOW_PICTURE wayland_message_box
#        tst_desktops_e2e.sh PROGRAM WINDOW_PICTURE wayland_session with_x_server|without_x_server
#        tst_desktops_e2e.sh PROGRAM WINDOW_PICTURE sway_full_screen_toggles SCALE
APP=$1
WINDOW_PICTURE=$2
SCENARIO=$3
shift 3
source "$(dirname "$0")/xsession.sh"
own_session_bus

# geometry: "WIDTHxHEIGHT+X+Y" of the client area now.
geometry() {
    local info; info=$(xwininfo -id "$WID")
    printf '%sx%s+%s+%s\n' \
        "$(sed -n 's/^ *Width: //p' <<<"$info")" "$(sed -n 's/^ *Height: //p' <<<"$info")" \
        "$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" \
        "$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")"
}
net_wm_state() { xprop -id "$WID" _NET_WM_STATE; }
# expect_plain_state WHEN: neither maximised nor full screen.
expect_plain_state() {
    local state; state=$(net_wm_state)
    ! grep -q -e _NET_WM_STATE_FULLSCREEN -e _NET_WM_STATE_MAXIMIZED <<<"$state" \
        || fail "$1: $state"
}
# kept GEOMETRY: the size and place the window started with. Where the
# window manager chooses the place (PLACED_BY_WM), the size alone.
kept() {
    if [ -n "${PLACED_BY_WM:-}" ]; then [ "${1%%+*}" = "${EXPECTED%%+*}" ]; else [ "$1" = "$EXPECTED" ]; fi
}
# in_plain_place: the size, place and state the window started with.
in_plain_place() {
    kept "$(geometry)" \
        && ! net_wm_state | grep -q -e _NET_WM_STATE_FULLSCREEN -e _NET_WM_STATE_MAXIMIZED
}
# expect_steady WHEN: back at its size, place and state within a few seconds
# (a busy window manager may take a while over a request the window undoes),
# and still there a moment later.
expect_steady() {
    sleep 0.5
    wait_until 5 in_plain_place || true
    sleep 0.3
    local now; now=$(geometry)
    kept "$now" || fail "$1: the window is $now, not $EXPECTED"
    expect_plain_state "$1"
}

# expect_one_size_hints WHEN: the window manager is told of one size and no
# resize step (Qt adds a step at densities other than 1; window managers round
# the size to it, or show the window full screen).
expect_one_size_hints() {
    local hints; hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
    grep -q "minimum size: $(dev 706) by $(dev 487)" <<<"$hints" \
        && grep -q "maximum size: $(dev 706) by $(dev 487)" <<<"$hints" \
        && ! grep -q -e 'resize increment' -e 'base size' <<<"$hints" \
        || fail "$1: the size hints are $hints"
}

# expect_no_resize_fight: once the requests are over, the program is idle. A
# window manager and a window that undo each other's sizes for ever keep both
# busy; a program waiting for events uses next to no time.
expect_no_resize_fight() {
    local before after
    before=$(cpu_ticks "$APP_PID")
    sleep 1
    after=$(cpu_ticks "$APP_PID")
    local hz; hz=$(getconf CLK_TCK)
    [ $((after - before)) -le $((hz / 4)) ] \
        || fail "the program used $((after - before)) of $hz ticks of a second after the requests: a resize fight"
}
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

fixed_window() {
    local wm=$1 screen=1920x1080
    export QT_SCALE_FACTOR=$2
    SCALE=$2
    [ "$SCALE" = 2 ] && screen=3840x2160
    "$WINDOW_PICTURE" "$E2E_DIR/expected.png" 2>"$E2E_DIR/picture.log" || fail "no offscreen picture"
    start_x "$wm" "$screen"
    start_app
    EXPECTED="$(dev 706)x$(dev 487)+$(dev 19)+$(dev 61)"
    local now; now=$(geometry)
    if [ "$wm" = i3 ]; then
        # A tiling manager floats a window of one size and places it itself:
        # i3 puts its frame, not the client area, at the place asked for, and
        # centres the window again, to half a pixel, over a resize it refuses.
        PLACED_BY_WM=1
        local info; info=$(xwininfo -id "$WID")
        EXPECTED="$(dev 706)x$(dev 487)+$(($(dev 19) + $(sed -n 's/.*Relative upper-left X: *//p' <<<"$info")))"
        EXPECTED+="+$(($(dev 61) + $(sed -n 's/.*Relative upper-left Y: *//p' <<<"$info")))"
    fi
    [ "$now" = "$EXPECTED" ] || fail "size and place: $now, not $EXPECTED"
    expect_plain_state "at start"
    local allowed; allowed=$(xprop -id "$WID" _NET_WM_ALLOWED_ACTIONS)
    if grep -q '= ' <<<"$allowed"; then
        ! grep -q -e _NET_WM_ACTION_RESIZE -e _NET_WM_ACTION_MAXIMIZE <<<"$allowed" \
            || fail "the window manager offers to resize or maximise it: $allowed"
        grep -q _NET_WM_ACTION_CLOSE <<<"$allowed" || fail "no close: $allowed"
    fi
    expect_one_size_hints "at start"
    pass "$wm at $SCALE: $now, $(net_wm_state | sed 's/.*= *//')"

    wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
    expect_steady "after a maximise request"
    # Qt writes the size hints again with each size the window takes back,
    # and a window manager may meet the request and its undoing in either
    # order: a few times over.
    local time
    for time in 1 2 3; do
        wmctrl -i -r "$WID" -b add,fullscreen
        expect_steady "after full screen request $time"
    done
    xdotool windowsize "$WID" "$(dev 900)" "$(dev 650)" || true
    expect_steady "after a resize attempt"
    expect_one_size_hints "after the requests"
    expect_no_resize_fight
    pass "maximise, full screen and resize requests change nothing"

    # The pointer away from the window, so that nothing in it is hovered.
    xdotool mousemove --sync 0 0
    sleep 0.3
    import -window "$WID" "$E2E_DIR/shown.png"
    local differ
    differ=$(differing_pixels "$E2E_DIR/expected.png" "$E2E_DIR/shown.png")
    [ "$differ" = 0 ] || fail "the client area differs from the offscreen picture in $differ pixels"
    pass "the client area is the offscreen picture, pixel for pixel"
}

# The range message, in window pixels of the client area at AREA_X, AREA_Y
# (X11: click_at is the X display's; Wayland: weston's output).
ask_out_of_range() { # ask_out_of_range CLICK_COMMAND
    "$1" "${START[@]}"; "$1" "${T1[@]}"; xdotool type 9; "$1" "${T2[@]}"; xdotool type 1; "$1" "${ACCEPT[@]}"
}
click_x11() { click "$(dev "$1")" "$(dev "$2")"; }
# frame_centre WINDOW: the centre of the window with its frame, "X Y".
frame_centre() {
    local info extents
    info=$(xwininfo -id "$1")
    extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,)
    awk -v e="${extents:-0 0 0 0}" -v x="$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")" \
        -v y="$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")" \
        -v w="$(sed -n 's/^ *Width: //p' <<<"$info")" -v h="$(sed -n 's/^ *Height: //p' <<<"$info")" \
        'BEGIN { split(e, f, " "); printf "%d %d\n", x - f[1] + (w + f[1] + f[2]) / 2, y - f[3] + (h + f[3] + f[4]) / 2 }'
}

message_box_over_the_window() {
    start_x "$1" 1920x1080
    start_app
    ask_out_of_range click_x11
    # The program's own windows only: a window manager that draws its frames
    # in a client of its own (mutter) gives each frame the window's title too.
    wait_until 5 message_is_open || fail "no range message"
    local box
    box=$(program_windows | grep -v "^$WID$" | head -n1)
    holds "# $(printf '0x%x' "$WID")$" xprop -id "$box" WM_TRANSIENT_FOR \
        || fail "the message is not the window's child: $(xprop -id "$box" WM_TRANSIENT_FOR)"
    if holds _NET_WM_STATE_MODAL xprop -root _NET_SUPPORTED; then
        holds _NET_WM_STATE_MODAL xprop -id "$box" _NET_WM_STATE || fail "the message is not modal"
    fi
    # Centred over the window, give or take a title bar: Qt places the
    # message before it knows the size of the frame it will get.
    local dx dy
    read -r dx dy < <(paste <(frame_centre "$box") <(frame_centre "$WID") | awk '{ print $1 - $3, $2 - $4 }')
    [ "${dx#-}" -le 16 ] && [ "${dy#-}" -le 48 ] || fail "the message's centre is ($dx, $dy) off the window's"
    pass "$1: the range message is a modal child of the window, centred over it ($dx, $dy)"
}

wayland_message_box() {
    start_weston
    export WAYLAND_DEBUG=client
    start_wayland_app
    unset WAYLAND_DEBUG
    local area; area=$(wayland_client_area)
    AREA_X=$(cut -d+ -f2 <<<"$area") AREA_Y=$(cut -d+ -f3 <<<"$area")
    xdotool mousemove --sync 1200 1000
    ask_out_of_range click_weston
    wait_until 5 sh -c "[ \$(grep -c 'get_toplevel(' '$E2E_DIR/app.log') -ge 2 ]" || fail "no range message"
    # The protocol log: the second top-level (the message) has the first (the
    # window) for its parent. An object is "xdg_toplevel@20" in the log of
    # older Wayland libraries, "xdg_toplevel#20" in newer ones.
    local window box
    window=$(grep -o 'get_toplevel(new id xdg_toplevel[@#][0-9]*' "$E2E_DIR/app.log" | sed -n '1s/.*[@#]//p')
    box=$(grep -o 'get_toplevel(new id xdg_toplevel[@#][0-9]*' "$E2E_DIR/app.log" | sed -n '2s/.*[@#]//p')
    [ -n "$window" ] && [ -n "$box" ] || fail "no two top-levels in the protocol log"
    grep -q "xdg_toplevel[@#]$box\.set_parent(xdg_toplevel[@#]$window)" "$E2E_DIR/app.log" \
        || fail "the message is not the window's child on Wayland"
    process_ended "$APP_PID" && fail "the message ended the program"
    pass "native Wayland: the range message is a child of the window"
}
click_weston() { weston_point $((AREA_X + $1)) $((AREA_Y + $2)); xdotool click 1; sleep 0.1; }

# A Wayland session as the desktop starts the program: no QT_QPA_PLATFORM.
window_on_xwayland() { DISPLAY=$XWAYLAND_DISPLAY window_shown; }
wayland_session() {
    start_weston xwayland
    unset QT_QPA_PLATFORM
    if [ "$1" = with_x_server ]; then
        DISPLAY=$XWAYLAND_DISPLAY WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME "$APP" >"$E2E_DIR/app.log" 2>&1 &
        APP_PID=$!
        wait_for "$APP_PID" 15 window_on_xwayland \
            || fail "no X11 window through XWayland: $(tail -n 3 "$E2E_DIR/app.log")"
        wayland_client_area >/dev/null && fail "a native Wayland window next to the X11 one"
        pass "with an X server the window opens through XWayland"
    else
        (unset DISPLAY; WAYLAND_DISPLAY=$WAYLAND_SOCKET_NAME exec "$APP") >"$E2E_DIR/app.log" 2>&1 &
        APP_PID=$!
        wait_for "$APP_PID" 15 wayland_client_area || fail "no Wayland window: $(tail -n 3 "$E2E_DIR/app.log")"
        pass "without an X server the window opens under Wayland: $(wayland_client_area)"
    fi
}

# The weston actions of the table, on the client area at AREA_X, AREA_Y.
drag() { # drag X Y DX DY: with the left button, in output pixels
    weston_point "$1" "$2"
    xdotool mousedown 1
    local i
    for i in 1 2 3 4; do weston_point $(($1 + $3 * i / 4)) $(($2 + $4 * i / 4)); sleep 0.05; done
    xdotool mouseup 1
    sleep 0.3
}
key_in_weston() { xdotool key "$@"; sleep 0.5; }
act_none() { :; }
act_maximise() { key_in_weston super+shift+m; }
act_fullscreen() { key_in_weston super+shift+f; }
act_maximise_then_fullscreen() { key_in_weston super+shift+m super+shift+f; }
act_fullscreen_then_maximise() { key_in_weston super+shift+f super+shift+m; }
window_hidden() { ! wayland_client_area; }
act_minimise_and_restore() {
    # Qt's title bar: the minimise button, 72 px left of the frame's right
    # edge (3 px right of the client area); weston's window switcher then
    # brings the window back.
    weston_point $((AREA_X + 706 + 3 - 72 + 9)) $((AREA_Y - 30 + 15))
    xdotool click 1
    wait_until 5 window_hidden || fail "the minimise button left the window on the screen"
    xdotool keydown super key Tab keyup super
    sleep 0.5
}
act_maximise_button() {
    # Qt's title bar: its maximise button, 49 px left of the frame's right
    # edge. Qt asks weston to maximise; the window takes that back.
    weston_point $((AREA_X + 706 + 3 - 49 + 9)) $((AREA_Y - 30 + 15))
    xdotool click 1
    wait_until 5 grep -q 'xdg_toplevel[@#][0-9]*\.unset_maximized()' "$E2E_DIR/app.log" \
        || fail "no maximise asked and taken back: $(grep -c 'set_maximized' "$E2E_DIR/app.log")"
}
act_move() { drag $((AREA_X + 300)) $((AREA_Y - 15)) -60 -40; MOVED=-60,-40; }
act_edge_drags() {
    drag $((AREA_X + 706 + 1)) $((AREA_Y + 200)) 80 0
    drag $((AREA_X + 300)) $((AREA_Y + 487 + 1)) 0 60
    drag $((AREA_X - 2)) $((AREA_Y + 200)) -80 0
    drag $((AREA_X + 300)) $((AREA_Y - 29)) 0 -40
}
act_corner_drags() {
    drag $((AREA_X + 706 + 1)) $((AREA_Y + 487 + 1)) 80 60
    drag $((AREA_X - 2)) $((AREA_Y + 487 + 1)) -80 60
    drag $((AREA_X - 2)) $((AREA_Y - 29)) -60 -40
    drag $((AREA_X + 706 + 1)) $((AREA_Y - 29)) 60 -40
}

# wayland_shows_expected: the client area is 706 x 487 and shows the offscreen
# picture; SHOWN says what it was otherwise.
wayland_shows_expected() {
    local area
    area=$(wayland_client_area) || { SHOWN="no window in weston"; return 1; }
    [ "${area%%+*}" = 706x487 ] || { SHOWN="a client area of $area"; return 1; }
    # The pointer off the window: weston paints it into the screenshot.
    weston_point 1020 764
    sleep 0.2
    weston_screenshot "$E2E_DIR/output.png" || { SHOWN="no screenshot"; return 1; }
    /usr/bin/convert "$E2E_DIR/output.png" -crop "$area" +repage "$E2E_DIR/shown.png"
    SHOWN=$(differing_pixels "$E2E_DIR/expected.png" "$E2E_DIR/shown.png")
    [ "$SHOWN" = 0 ] || { SHOWN="$SHOWN pixels unlike the offscreen picture"; return 1; }
}
expect_wayland_picture() { # WHEN
    SHOWN=
    wait_until 5 wayland_shows_expected || fail "$1: $SHOWN"
}

wayland_window() {
    local action=$1
    "$WINDOW_PICTURE" "$E2E_DIR/expected.png" start 2>"$E2E_DIR/picture.log" || fail "no offscreen picture"
    start_weston
    # The protocol log says what the window asked of weston.
    export WAYLAND_DEBUG=client
    start_wayland_app
    unset WAYLAND_DEBUG
    local area; area=$(wayland_client_area)
    [ "${area%%+*}" = 706x487 ] || fail "the client area is $area, not 706 x 487"
    AREA_X=$(cut -d+ -f2 <<<"$area") AREA_Y=$(cut -d+ -f3 <<<"$area")
    # Into weston's window from outside it, so that weston sees the pointer.
    xdotool mousemove --sync 1200 1000
    weston_point $((AREA_X + 128)) $((AREA_Y + 20))
    xdotool click 1
    expect_wayland_picture "after Начало"
    pass "native Wayland: 706 x 487, the picture after Начало is the offscreen one"

    MOVED=0,0
    "act_$action"
    sleep 0.5
    process_ended "$APP_PID" && fail "$action ended the program: $(grep -v "^\[" "$E2E_DIR/app.log" | tail -n 3)"
    area=$(wayland_client_area) || fail "$action: the window is gone from weston"
    local want="706x487+$((AREA_X + ${MOVED%,*}))+$((AREA_Y + ${MOVED#*,}))"
    [ "$area" = "$want" ] || fail "$action: the client area is $area, not $want"
    expect_wayland_picture "after $action"
    pass "$action: alive, $area, the same picture"
}

# sway, a tiling Wayland compositor, with the program through its XWayland:
# full-screen toggles in quick succession (a pupil pressing the key again and
# again), each undone by the window, must leave it floating at its size and
# not full screen. sway runs as the user who runs the suite; under root, which
# it refuses, as nobody, and the program with it, for XWayland admits its own
# user only.
sway_full_screen_toggles() {
    export QT_SCALE_FACTOR=$1
    SCALE=$1
    start_x none 2000x1300
    SWAY_HOME=$E2E_DIR/sway-home SWAY_RUNTIME=$E2E_DIR/sway-runtime
    mkdir -p "$SWAY_HOME" "$SWAY_RUNTIME"
    chmod 700 "$SWAY_RUNTIME"
    SWAY_USER=()
    if [ "$(id -u)" = 0 ]; then
        SWAY_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
        chown nobody:nogroup "$SWAY_HOME" "$SWAY_RUNTIME"
        # That user passes through the test's own folders above them (the
        # test runner's too), and no others.
        local dir=$E2E_DIR top=${SETKOVID_TEST_DIR:-$E2E_DIR}
        while :; do
            chmod o+x "$dir"
            [ "$dir" != "$top" ] && [ "$dir" != / ] || break
            dir=$(dirname "$dir")
        done
    fi
    printf 'output * resolution 1920x1200\nxwayland enable\nexec echo $DISPLAY >%s/xdisplay\n' \
        "$SWAY_HOME" >"$E2E_DIR/sway.config"
    chmod 644 "$E2E_DIR/sway.config"
    WLR_BACKENDS=x11 WLR_RENDERER=pixman WLR_X11_OUTPUTS=1 as_sway_user sway -c "$E2E_DIR/sway.config" \
        >"$E2E_DIR/wm.log" 2>&1 &
    WM_PID=$!
    wait_for "$WM_PID" 10 sway_ready || fail "sway did not start: $(log_tail "$E2E_DIR/wm.log")"
    DISPLAY=$(cat "$SWAY_HOME/xdisplay") as_sway_user "$APP" >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_for "$APP_PID" 15 sway_view || fail "no window in sway: $(log_tail "$E2E_DIR/app.log")"
    SWAY_EXPECTED="floating $(dev 706)x$(dev 487) not full screen"
    [ "$(sway_view)" = "$SWAY_EXPECTED" ] || fail "at start: $(sway_view), not $SWAY_EXPECTED"
    local round toggle
    for round in 4 5 6; do
        for toggle in $(seq "$round"); do
            swaymsg -q "[pid=$APP_PID] fullscreen toggle" || fail "sway took no toggle"
            sleep 0.02
        done
        sleep 0.5
        wait_until 5 sway_view_is "$SWAY_EXPECTED" || true
        sleep 0.3
        [ "$(sway_view)" = "$SWAY_EXPECTED" ] || fail "after $round toggles: $(sway_view), not $SWAY_EXPECTED"
    done
    pass "sway at $SCALE through XWayland: $SWAY_EXPECTED after 4, 5 and 6 quick full-screen toggles"
}
# as_sway_user COMMAND...: in the background, becomes COMMAND run as sway's
# user, with sway's own home and runtime folder.
as_sway_user() {
    exec env HOME="$SWAY_HOME" XDG_CONFIG_HOME="$SWAY_HOME/.config" XDG_CACHE_HOME="$SWAY_HOME/.cache" \
        XDG_DATA_HOME="$SWAY_HOME/.local/share" XDG_RUNTIME_DIR="$SWAY_RUNTIME" TMPDIR="$SWAY_HOME" \
        "${SWAY_USER[@]}" "$@"
}
sway_ready() {
    SWAYSOCK=$(ls "$SWAY_RUNTIME"/sway-ipc.*.sock 2>/dev/null | head -n1)
    export SWAYSOCK
    [ -n "$SWAYSOCK" ] && [ -s "$SWAY_HOME/xdisplay" ]
}
# sway_view: how sway holds the program's window: "floating WIDTHxHEIGHT
# [not] full screen", the size of the view's content in sway's tree.
sway_view() {
    swaymsg -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node, floating):
    if node.get("pid") == int(sys.argv[1]):
        rect = node["window_rect"]
        print("%s %dx%d %s" % ("floating" if floating else "tiled", rect["width"], rect["height"],
              "full screen" if node.get("fullscreen_mode") else "not full screen"))
        return True
    return any(walk(child, floating) for child in node.get("nodes", [])) \
        or any(walk(child, True) for child in node.get("floating_nodes", []))
sys.exit(0 if walk(json.load(sys.stdin), False) else 1)' "$APP_PID"
}
sway_view_is() { [ "$(sway_view)" = "$1" ]; }

"$SCENARIO" "$@"
