#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows program under Wine, driven as a pupil drives it: real clicks,
# typing and keys, read back from the screen's pixels (its installers:
# tst_installers.sh).
# Usage: tst_wine.sh FOLDER SCENARIO
#   FOLDER holds setkovid.exe; LINUX_APP is the Linux program of the same
#   tree, whose pictures are the reference.
EXE_DIR=$(cd "$1" && pwd)
SCENARIO=$2
EXE=$EXE_DIR/setkovid.exe
source "$(dirname "$0")/winesession.sh"

# The two pictures in the client area (at 100 %); the controls' places and
# the vertices are xsession.sh's.
P1=(72 48 289 289) P2=(384 48 289 289)

# The frame Windows gives a fixed-size window without maximise or minimise
# box, as Wine tells it to the window manager: min = max size, and Motif
# functions move and close alone (no resize, minimise or maximise), the
# decorations a border, a title and the window menu.
window_place_size_and_frame() {
    start_wine openbox
    start_exe "$EXE"
    holds '"Сетковид"' xprop -id "$WID" _NET_WM_NAME || fail "title: $(xprop -id "$WID" _NET_WM_NAME)"
    client_origin
    [ "$ORIGIN_X,$ORIGIN_Y" = 19,61 ] || fail "the client area is at $ORIGIN_X,$ORIGIN_Y, not 19,61"
    [ "$(client_size)" = 706x487 ] || fail "the client area is $(client_size), not 706x487"
    local hints; hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
    grep -q 'minimum size: 706 by 487' <<<"$hints" && grep -q 'maximum size: 706 by 487' <<<"$hints" \
        || fail "size hints: $hints"
    holds '= 0x3, 0x24, 0x1a, 0x0, 0x0' xprop -id "$WID" _MOTIF_WM_HINTS \
        || fail "frame: $(xprop -id "$WID" _MOTIF_WM_HINTS)"
    # Windows draws a title bar's icon at 16 x 16 and Alt+Tab's at 32 x 32:
    # Wine hands those on, made from the window's 48 x 48 image.
    holds 'Icon (32 x 32)' xprop -id "$WID" _NET_WM_ICON && holds 'Icon (16 x 16)' xprop -id "$WID" _NET_WM_ICON \
        || fail "no icon: $(xprop -id "$WID" _NET_WM_ICON | grep Icon)"
    pass "title, place 19,61, client area 706 x 487, fixed frame without maximise and minimise, icon"

    # What the window manager asks, the window does not do: given a few
    # seconds on a busy machine, its size holds all along.
    wmctrl -i -r "$WID" -b add,maximized_vert,maximized_horz
    xdotool windowsize "$WID" 900 650 || true
    for _ in $(seq 20); do
        [ "$(client_size)" = 706x487 ] || fail "after maximise and resize requests the window is $(client_size)"
        sleep 0.1
    done
    client_origin
    holds 'Absolute upper-left X: *19$' xwininfo -id "$WID" || fail "the window moved: $(xwininfo -id "$WID")"
    painted || fail "the window is not whole after the requests"
    pass "maximise and resize requests change nothing"

    wmctrl -i -c "$WID"
    close_and_expect_0 "the close button"
    pass "the close button ends the program with 0"
    start_exe "$EXE"
    click "${EXIT[@]}"
    close_and_expect_0 "«Выход»"
    pass "«Выход» ends the program with 0"
}

# picture_shots DIR STEP: both pictures, once they are still.
picture_shots() {
    local dir=$1 step=$2 before
    for _ in 1 2 3 4 5 6 7 8 9 10; do
        shot "$dir/$step-p1.png" "${P1[@]}"
        shot "$dir/$step-p2.png" "${P2[@]}"
        if [ -n "${before:-}" ] && [ "$(differing_pixels "$dir/$step-p2.png" "$before")" = 0 ]; then
            return 0
        fi
        cp "$dir/$step-p2.png" "$dir/$step-prev.png"
        before=$dir/$step-prev.png
        sleep 0.1
    done
}

# the_exercise DIR CHECK: the whole exercise by clicks and typing; after each
# step CHECK runs with the step's name (pictures in DIR).
the_exercise() {
    local dir=$1 check=$2 n=0 x y
    mkdir -p "$dir"
    click "${START[@]}"; park_pointer; "$check" "$dir" start
    for pair in "${VERTICES[@]}"; do
        n=$((n + 1)); x=${pair%,*} y=${pair#*,}
        answer "$x" "$y"
        click "${ACCEPT[@]}"; park_pointer; "$check" "$dir" "accept-$n"
        click "${NEXT[@]}"; park_pointer; "$check" "$dir" "next-$n"
    done
}
# The Linux program's pictures, step by step.
record() { picture_shots "$1" "$2"; }
# The Windows program's: the same pixels as the Linux program's, once painted.
same_as_linux() {
    local step=$2 ours="$1/$2" theirs="$E2E_DIR/linux/$2"
    for _ in $(seq 50); do
        shot "$ours-p1.png" "${P1[@]}"
        shot "$ours-p2.png" "${P2[@]}"
        if [ "$(differing_pixels "$ours-p1.png" "$theirs-p1.png")" = 0 ] \
            && [ "$(differing_pixels "$ours-p2.png" "$theirs-p2.png")" = 0 ]; then
            return 0
        fi
        sleep 0.1
    done
    fail "after $step the pictures differ from the Linux program's:" \
        "p1 in $(differing_pixels "$ours-p1.png" "$theirs-p1.png") pixels," \
        "p2 in $(differing_pixels "$ours-p2.png" "$theirs-p2.png")"
}

# caption_ink X Y W H: how many dark pixels a caption in that client
# rectangle has, the inside of a button without its bevel.
caption_ink() {
    shot "$E2E_DIR/caption-ink.png" "$@"
    /usr/bin/convert "$E2E_DIR/caption-ink.png" -colorspace gray -threshold 50% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
# The insides of «Выход» and «Дальше».
EXIT_CAPTION=(172 444 81 17) NEXT_CAPTION=(436 428 97 17)

whole_exercise_as_on_linux() {
    start_wine openbox
    start_linux
    park_pointer
    local linux_exit linux_next ours_exit ours_next
    linux_exit=$(caption_ink "${EXIT_CAPTION[@]}") linux_next=$(caption_ink "${NEXT_CAPTION[@]}")
    the_exercise "$E2E_DIR/linux" record
    click "${EXIT[@]}"
    close_and_expect_0 "«Выход» of the Linux program"
    start_exe "$EXE"
    park_pointer
    # The buttons' bold face, drawn by another rasteriser: about as much ink
    # as on Linux. Hinted by GDI the bold had the regular face's a fifth less.
    ours_exit=$(caption_ink "${EXIT_CAPTION[@]}") ours_next=$(caption_ink "${NEXT_CAPTION[@]}")
    awk -v a="$ours_exit" -v b="$linux_exit" -v c="$ours_next" -v d="$linux_next" \
        'BEGIN { exit !(a >= 0.88 * b && a <= 1.12 * b && c >= 0.88 * d && c <= 1.12 * d) }' \
        || fail "the buttons' captions are not as bold as on Linux: «Выход» $ours_exit dark pixels" \
            "against $linux_exit, «Дальше» $ours_next against $linux_next"
    pass "the buttons' captions bold: «Выход» $ours_exit dark pixels (Linux $linux_exit)," \
        "«Дальше» $ours_next ($linux_next)"
    the_exercise "$E2E_DIR/wine" same_as_linux
    pass "the whole exercise: both pictures as the Linux program's after each of 23 steps"
    wait_until 5 pixel_is "${CAPTION[@]}" "$DARK_BLUE" || fail "no completion caption at (533, 4)"
    # The caption's letters: dark blue in the band right of the title.
    shot "$E2E_DIR/caption.png" 533 4 160 22
    local blue
    blue=$(/usr/bin/convert "$E2E_DIR/caption.png" -fill black +opaque '#0000C0' -fill white -opaque '#0000C0' \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$blue" -ge 150 ] || fail "the caption has $blue dark blue pixels"
    pass "the completion caption, $blue dark blue pixels"
}

# An answer out of range: the message box, closed by Enter, and nothing
# stored or drawn.
range_message_and_enter() {
    start_wine openbox
    start_exe "$EXE"
    click "${START[@]}"
    answer 9 1
    shot "$E2E_DIR/before.png" "${P2[@]}"
    click "${ACCEPT[@]}"
    wait_until 10 wine_message_is_open || fail "no message box for 9"
    local box
    box=$(wine_windows | grep -v "^$WID\$" | head -n1)
    [ -n "$box" ] || fail "the message box has no window of its own"
    pass "the range message box for 9"
    timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    wait_until 10 wine_message_is_closed || fail "Enter did not close the message box"
    park_pointer
    sleep 0.3
    shot "$E2E_DIR/after.png" "${P2[@]}"
    [ "$(differing_pixels "$E2E_DIR/before.png" "$E2E_DIR/after.png")" = 0 ] || fail "the answer grid changed"
    answer -7 1
    click "${ACCEPT[@]}"
    wait_until 5 pixel_is "${DOT_1[@]}" "$GREEN" || fail "no green dot for a valid answer after the message"
    pass "Enter closes it; nothing drawn for 9, the next answer is"
}

# Windows at 150 %: the window at 1.5 times its size, whole, its pictures as
# the Linux program's at the same density.
at_150_percent() {
    start_wine openbox 144 1280x1024
    start_exe "$EXE"
    [ "$(client_size)" = 1059x731 ] || fail "at 150 % the client area is $(client_size), not 1059x731"
    # The backdrop's far corner is the decoration's dark sky, not the plain
    # field nor the window's background.
    local corner; corner=$(pixel 1058 730)
    [ -n "$corner" ] && [ "$corner" != C3FFFF ] && [ "$corner" != 80FFFF ] \
        || fail "the bottom-right corner is '$corner': not whole"
    shot "$E2E_DIR/wine-p1.png" "$(dev 72)" "$(dev 48)" "$(dev 289)" "$(dev 289)"
    click "$(dev "${EXIT[0]}")" "$(dev "${EXIT[1]}")"
    close_and_expect_0 "«Выход» at 150 %"
    QT_SCALE_FACTOR=1.5 start_linux
    shot "$E2E_DIR/linux-p1.png" "$(dev 72)" "$(dev 48)" "$(dev 289)" "$(dev 289)"
    local differ; differ=$(differing_pixels "$E2E_DIR/wine-p1.png" "$E2E_DIR/linux-p1.png")
    [ "$differ" = 0 ] || fail "at 150 % the house grid differs from the Linux program's in $differ pixels"
    pass "at 150 %: 1059 x 731, whole, the house grid as the Linux program's"
}

# Other densities, one row each: DPI, the client area there, and whether the
# backdrop comes baked or scaled from the nearest baked density above (the
# Windows program has no SVG renderer). The window is whole at each: the
# field between the pictures and the decoration in the far corner.
DENSITY_ROWS=(
    "120 883x609 baked at 125 %"
    "106 780x538 scaled from 125 %"
    "240 1765x1218 baked at 250 %"
)
other_densities() {
    start_wine openbox "" 1920x1440
    local dpi size what corner
    for row in "${DENSITY_ROWS[@]}"; do
        read -r dpi size what <<<"$row"
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 \
            || fail "LogPixels $dpi not set"
        wineserver -k; wineserver -w
        SCALE=$(awk -v d="$dpi" 'BEGIN { print d / 96 }')
        start_exe "$EXE"
        [ "$(client_size)" = "$size" ] || fail "at $dpi dpi the client area is $(client_size), not $size"
        corner=$(pixel $((${size%x*} - 1)) $((${size#*x} - 1)))
        [ -n "$corner" ] && [ "$corner" != C3FFFF ] && [ "$corner" != 80FFFF ] \
            || fail "at $dpi dpi the bottom-right corner is '$corner': not whole"
        click "$(dev "${EXIT[0]}")" "$(dev "${EXIT[1]}")"
        close_and_expect_0 "«Выход» at $dpi dpi"
        pass "at $dpi dpi: $size, whole, the backdrop $what"
    done
}

"$SCENARIO"
