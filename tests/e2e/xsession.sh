# A real X display for end-to-end tests: Xvfb and a window manager, started
# and stopped by PID. Sourced by the tests; needs APP (the program to run).
set -euo pipefail

now_ms() { date +%s%3N; }
# wait_until SECONDS COMMAND...: polls until the command succeeds.
wait_until() {
    local end=$(( $(now_ms) + $1 * 1000 )); shift
    until "$@" >/dev/null 2>&1; do
        [ "$(now_ms)" -ge "$end" ] && return 1
        sleep 0.02
    done
}

E2E_DIR=$(mktemp -d)
XVFB_PID= WM_PID= APP_PID=
cleanup() {
    for pid in $APP_PID $WM_PID $XVFB_PID; do kill "$pid" 2>/dev/null || true; done
    for pid in $APP_PID $WM_PID $XVFB_PID; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$E2E_DIR"
}
trap cleanup EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# start_x WM: WM is openbox, jwm or none.
start_x() {
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$E2E_DIR/display" 2>"$E2E_DIR/xvfb.log" &
    XVFB_PID=$!
    wait_until 10 test -s "$E2E_DIR/display" || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$E2E_DIR/display")" LANG=C.UTF-8
    unset QT_QPA_PLATFORM
    setxkbmap -layout us,ru
    case "$1" in
        openbox) openbox --sm-disable >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        jwm) jwm >"$E2E_DIR/wm.log" 2>&1 & WM_PID=$! ;;
        none) return 0 ;;
    esac
    wait_until 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' || fail "no window manager"
}

# start_app: runs the program and sets WID to its window once it is painted.
start_app() {
    "$APP" >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_until 15 sh -c "xdotool search --all --onlyvisible --pid $APP_PID --name '^Сетковид\$' | grep -q ." \
        || fail "the window did not appear"
    WID=$(xdotool search --all --onlyvisible --pid "$APP_PID" --name '^Сетковид$' | head -n1)
    # Mapped is not painted: wait for the pale cyan field between the pictures.
    wait_until 10 pixel_is 370 200 C3FFFF || fail "the window was not painted"
}

# The client area's top-left corner on the screen.
ORIGIN_X=19 ORIGIN_Y=61

# pixel X Y: the colour at client pixel (X, Y) as RRGGBB.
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

# An ended child stays a zombie until it is waited for: that counts as ended.
process_ended() {
    local state; state=$(ps -o stat= -p "$1" 2>/dev/null || true)
    [ -z "$state" ] || [[ $state == Z* ]]
}

# wait_app_end: waits for the program to end; its status is then in APP_STATUS
# ("running" if it did not end).
wait_app_end() {
    APP_STATUS=running
    wait_until 10 process_ended "$APP_PID" || return 0
    APP_STATUS=0
    wait "$APP_PID" || APP_STATUS=$?
    APP_PID=
}
