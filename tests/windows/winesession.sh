# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine on a real X display: xsession.sh's Xvfb,
# window manager and folders of the test's own, and a Wine prefix made fresh
# in the test's folder. Sourced by the tests.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/xsession.sh"

# No prompts for Mono or Gecko, no menu entries written for the desktop.
export WINEPREFIX=$E2E_DIR/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

# The program, then the prefix's wineserver and with it every Windows
# process it served, then what xsession.sh started.
end_wine() {
    stop_app
    if [ -d "$WINEPREFIX" ]; then
        wineserver -k 2>/dev/null || true
        wineserver -w 2>/dev/null || true
    fi
    cleanup
}
trap end_wine EXIT

# start_wine WM [DPI [SCREEN]]: the display (SCREEN, 1024x768 unless given)
# and window manager, then a new prefix at DPI dots per inch (96 unless
# given; 144 is Windows' 150 %).
start_wine() {
    start_x "$1" "${3:-1024x768}"
    wine wineboot -i >"$E2E_DIR/wineboot.log" 2>&1 || fail "wineboot: $(tail -n5 "$E2E_DIR/wineboot.log")"
    if [ -n "${2:-}" ]; then
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$2" /f \
            >>"$E2E_DIR/wineboot.log" 2>&1 || fail "LogPixels not set"
        wineserver -w
        SCALE=$(awk -v d="$2" 'BEGIN { print d / 96 }')
    fi
}

# A Windows program's X window carries Wine's pid, not the launcher's: its
# windows are found by their title, on a display that holds nothing else.
wine_windows() { xdotool search --all --onlyvisible --name '^Сетковид$' 2>/dev/null; }
wine_window_shown() { [ -n "$(wine_windows)" ]; }
# A message box is a window of the same title beside the main one.
wine_message_is_open() { [ "$(wine_windows | wc -l)" -ge 2 ]; }
wine_message_is_closed() { [ "$(wine_windows | wc -l)" -eq 1 ]; }

# start_exe PROGRAM: runs the Windows program and sets WID, ORIGIN_X and
# ORIGIN_Y once its window is painted.
start_exe() {
    wine "$1" >"$E2E_DIR/app.log" 2>&1 &
    APP_PID=$!
    wait_for "$APP_PID" 30 wine_window_shown || fail "the window did not appear: $(log_tail "$E2E_DIR/app.log")"
    WID=$(wine_windows | head -n1)
    wait_for "$APP_PID" 10 painted || fail "the window was not painted: $(log_tail "$E2E_DIR/app.log")"
}

# close_and_expect_0 HOW: the program has ended with 0.
close_and_expect_0() {
    wait_app_end
    [ "$APP_STATUS" = 0 ] || fail "$1 did not end the program with 0: $APP_STATUS"
}

# start_linux: the Linux program of the same tree on the same display, the
# reference for the pictures' pixels.
start_linux() { APP=$LINUX_APP start_app; }

# client_size: WIDTHxHEIGHT of the window's client area.
client_size() {
    local info; info=$(xwininfo -id "$WID")
    echo "$(sed -n 's/.*Width: *//p' <<<"$info")x$(sed -n 's/.*Height: *//p' <<<"$info")"
}

# shot FILE X Y W H: client pixels (X, Y, W, H; device pixels) from the screen.
shot() {
    import -window root -crop "$4x$5+$((ORIGIN_X + $2))+$((ORIGIN_Y + $3))" +repage -depth 8 "$1"
}
