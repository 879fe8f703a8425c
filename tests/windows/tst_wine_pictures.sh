#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a pupil sees of the Windows program under Wine, read back from the
# screen's pixels: the pictures' lines at 125, 150 and 175 %, the completion
# caption after the window was covered and minimised, the message box's face.
# Usage: tst_wine_pictures.sh FOLDER SCENARIO
#   FOLDER holds setkovid.exe; LINUX_APP is the Linux program of the same
#   tree, whose pixels are the reference.
EXE_DIR=$(cd "$1" && pwd)
SCENARIO=$2
EXE=$EXE_DIR/setkovid.exe
source "$(dirname "$0")/winesession.sh"
# KEEP_SHOTS=FOLDER keeps the test's shots there, to look at after it.
if [ -n "${KEEP_SHOTS:-}" ]; then
    trap 'mkdir -p "$KEEP_SHOTS" && cp "$E2E_DIR"/*.png "$KEEP_SHOTS"/ 2>/dev/null; end_wine' EXIT
fi

# The two pictures in the client area (at 100 %).
P1=(72 48 289 289) P2=(384 48 289 289)
# The band of the completion caption, with room for its letters' tails.
CAPTION_BAND=(528 0 176 30)

close_with_exit() { # close_with_exit WHAT: «Выход» ends the program with 0
    click "$(dev "${EXIT[0]}")" "$(dev "${EXIT[1]}")"
    wait_app_end
    [ "$APP_STATUS" = 0 ] || fail "«Выход» of $1 did not end it with 0: $APP_STATUS"
}

# scaled_answer X Y: types both answers at the density SCALE.
scaled_answer() {
    click "$(dev "${T1[0]}")" "$(dev "${T1[1]}")"; key ctrl+a BackSpace; typed "$1"
    click "$(dev "${T2[0]}")" "$(dev "${T2[1]}")"; key ctrl+a BackSpace; typed "$2"
}
scaled_click() { click "$(dev "$1")" "$(dev "$2")"; }

# still_shot FILE X Y W H: the client rectangle (logical pixels at SCALE)
# once two shots a moment apart agree.
still_shot() {
    local file=$1 before="$1.before.png"
    shift
    for _ in $(seq 30); do
        shot "$file" "$(dev "$1")" "$(dev "$2")" "$(dev "$3")" "$(dev "$4")"
        if [ -e "$before" ] && [ "$(differing_pixels "$file" "$before")" = 0 ]; then
            return 0
        fi
        cp "$file" "$before"
        sleep 0.1
    done
}

# A few steps of the exercise at the density SCALE: the mark on p1 moves to
# the third vertex, p2 gets two dots and the walls.
first_steps() {
    scaled_click "${START[@]}"
    scaled_answer -7 1
    scaled_click "${ACCEPT[@]}"
    scaled_click "${NEXT[@]}"
    scaled_answer 5 -6
    scaled_click "${ACCEPT[@]}"
    scaled_click "${NEXT[@]}"
    park_pointer
}

# teal_runs FILE ROW: the widths, in device pixels, of the grid's teal runs
# along one row of a shot, one a line.
teal_runs() {
    /usr/bin/convert "$1" -crop "x1+0+$2" +repage -depth 8 txt:- | awk '
        /^#/ { next }
        { teal = index($0, "#60A6A1") > 0
          if (teal) run++
          else if (run) { print run; run = 0 } }
        END { if (run) print run }'
}

# At 125, 150 and 175 % (LogPixels 120, 144, 168) both pictures after a few
# steps are the Linux program's at the same density, pixel for pixel, and
# every grid line crossing a row of the answer grid is one width.
DENSITIES=("120 1.25 1" "144 1.5 2" "168 1.75 2")
even_lines_at_125_150_175() {
    start_wine openbox "" 1600x1200
    local dpi scale thin widths differ
    for row in "${DENSITIES[@]}"; do
        read -r dpi scale thin <<<"$row"
        wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 \
            || fail "LogPixels $dpi not set"
        wineserver -k; wineserver -w
        SCALE=$scale
        start_exe "$EXE"
        client_origin
        first_steps
        still_shot "$E2E_DIR/wine-p1-$dpi.png" "${P1[@]}"
        still_shot "$E2E_DIR/wine-p2-$dpi.png" "${P2[@]}"
        close_with_exit "the Windows program at $dpi dpi"

        QT_SCALE_FACTOR=$scale start_linux
        client_origin
        first_steps
        still_shot "$E2E_DIR/linux-p1-$dpi.png" "${P1[@]}"
        still_shot "$E2E_DIR/linux-p2-$dpi.png" "${P2[@]}"
        close_with_exit "the Linux program at $scale"

        for picture in p1 p2; do
            differ=$(differing_pixels "$E2E_DIR/wine-$picture-$dpi.png" "$E2E_DIR/linux-$picture-$dpi.png")
            [ "$differ" = 0 ] || fail "at $dpi dpi $picture differs from the Linux program's in $differ pixels"
        done
        # A row of the answer grid between two horizontal lines, below the
        # dots: 15 grid lines (the y-axis is black), each THIN wide.
        widths=$(teal_runs "$E2E_DIR/wine-p2-$dpi.png" "$(dev 30)" | sort -u | tr '\n' ' ')
        [ "$(teal_runs "$E2E_DIR/wine-p2-$dpi.png" "$(dev 30)" | wc -l)" = 15 ] && [ "$widths" = "$thin " ] \
            || fail "at $dpi dpi the grid lines are $widths device pixels wide, not $thin alone"
        pass "at $dpi dpi: both pictures as the Linux program's at $scale, every grid line $thin device pixels"
    done
}

# ink_box BARE SHOT: the bounds (WxH+X+Y) of what SHOT has that BARE lacks.
ink_box() {
    /usr/bin/convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 4% \
        -format '%@' info:
}
# ink_bottom BOX: the lowest row of ink bounds WxH+X+Y.
ink_bottom() { awk -F'[x+]' '{ print $4 + $2 - 1 }' <<<"$1"; }

# the_whole_exercise: every vertex answered right, at 100 %, up to the caption.
the_whole_exercise() {
    answer_every_vertex
    park_pointer
    wait_until 10 pixel_is "${CAPTION[@]}" "$DARK_BLUE" || fail "no completion caption"
}

# caption_comes_back FILE AFTER INK: the caption band, shot into FILE, is
# again what it was when the caption came (INK its ink then), once the
# window has painted what AFTER uncovered; a caption cut short stays cut.
caption_comes_back() {
    local differ
    for _ in $(seq 50); do
        # From where the window is now: a restored window may settle a
        # pixel off and move back to its place.
        client_origin
        shot "$1" "${CAPTION_BAND[@]}"
        differ=$(differing_pixels "$E2E_DIR/caption.png" "$1")
        [ "$differ" != 0 ] || return 0
        sleep 0.1
    done
    fail "after $2 the caption differs in $differ pixels: its ink $(ink_box "$E2E_DIR/bare.png" "$1"), $3 before"
}

# The completion caption keeps all of its ink: after the range message box
# was moved over it and closed, and after the window was minimised and
# restored, it is what it was when it came, and its letters reach as far
# down as the Linux program's.
caption_after_a_cover_and_a_restore() {
    start_wine openbox
    start_linux
    park_pointer
    still_shot "$E2E_DIR/linux-bare.png" "${CAPTION_BAND[@]}"
    the_whole_exercise
    still_shot "$E2E_DIR/linux-caption.png" "${CAPTION_BAND[@]}"
    local linux; linux=$(ink_box "$E2E_DIR/linux-bare.png" "$E2E_DIR/linux-caption.png")
    close_with_exit "the Linux program"

    start_exe "$EXE"
    park_pointer
    still_shot "$E2E_DIR/bare.png" "${CAPTION_BAND[@]}"
    the_whole_exercise
    still_shot "$E2E_DIR/caption.png" "${CAPTION_BAND[@]}"
    local came; came=$(ink_box "$E2E_DIR/bare.png" "$E2E_DIR/caption.png")
    [ "$(ink_bottom "$came")" -ge "$(ink_bottom "$linux")" ] \
        || fail "the caption's ink ends at row $(ink_bottom "$came") ($came), the Linux program's at $(ink_bottom "$linux") ($linux)"
    pass "the caption as it comes: its ink $came, the Linux program's $linux"

    # The range message, dragged over the caption, then closed by Enter.
    answer 9 1
    click "${ACCEPT[@]}"
    wait_until 10 wine_message_is_open || fail "no message box for 9"
    local box; box=$(wine_windows | grep -v "^$WID\$" | head -n1)
    xdotool windowmove "$box" $((ORIGIN_X + 420)) $((ORIGIN_Y - 30))
    sleep 0.5
    xdotool windowmove "$box" $((ORIGIN_X + 460)) $((ORIGIN_Y - 10))
    sleep 0.5
    timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    wait_until 10 wine_message_is_closed || fail "Enter did not close the message box"
    park_pointer
    caption_comes_back "$E2E_DIR/covered.png" "the message box" "$came"
    pass "after a message box moved over it the caption is whole"

    xdotool windowminimize "$WID"
    wait_until 10 sh -c "xwininfo -id $WID | grep -q 'Map State: IsUnMapped'" || fail "the window was not minimised"
    wmctrl -i -a "$WID"
    wait_until 10 sh -c "xwininfo -id $WID | grep -q 'Map State: IsViewable'" || fail "the window did not come back"
    # Back in its place and painted.
    wait_until 10 painted || fail "the window came back unpainted"
    caption_comes_back "$E2E_DIR/restored.png" "minimise and restore" "$came"
    pass "after minimise and restore the caption is whole"
}

# stroke_density FILE [CROP]: how much of the ink's bounds the ink of a
# dark text on a light ground fills, from 0 to 1: a bold face's thick stems
# fill far more of it than a thin one's.
stroke_density() {
    local file=$1; shift
    /usr/bin/convert "$file" "$@" -colorspace gray -threshold 60% -negate -trim \
        -format '%[fx:mean] %[fx:int(mean*w*h+0.5)]' info:
}

# Wine has no face of the kind Windows' message font names: the message box
# speaks in the window's own bold sans, carried in the program, not in the
# thin face Wine puts in its place. Its text's strokes are as heavy as those
# of the window's «Выход».
message_box_in_the_window_face() {
    start_wine openbox
    start_exe "$EXE"
    park_pointer
    shot "$E2E_DIR/exit-caption.png" 172 444 81 17 # the inside of «Выход»
    click "${START[@]}"
    answer 9 1
    click "${ACCEPT[@]}"
    wait_until 10 wine_message_is_open || fail "no message box for 9"
    local box; box=$(wine_windows | grep -v "^$WID\$" | head -n1)
    local size; size=$(xwininfo -id "$box" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w "x" h }')
    local width=${size%x*} height=${size#*x} file="$E2E_DIR/box.png"
    # The text's band: right of the icon, above the button's panel.
    local text=(-crop "$((width - 56))x$((height / 2))+56+0" +repage)
    local exit_density ours ink
    exit_density=$(stroke_density "$E2E_DIR/exit-caption.png")
    for _ in $(seq 30); do
        import -window "$box" +repage -depth 8 "$file"
        read -r ours ink <<<"$(stroke_density "$file" "${text[@]}")"
        [ "${ink:-0}" -lt 300 ] || break
        sleep 0.1
    done
    [ "${ink:-0}" -ge 300 ] || fail "the message box shows no text: $ink dark pixels"
    awk -v a="$ours" -v b="${exit_density% *}" 'BEGIN { exit !(a >= 0.75 * b) }' \
        || fail "the message box's text is a thinner face than the window's: its ink fills $ours" \
            "of its bounds, «Выход»'s ${exit_density% *}"
    pass "the message box's text in the window's bold face: its ink fills $ours of its bounds," \
        "«Выход»'s ${exit_density% *}"
    timeout 5 xdotool windowactivate --sync "$box" 2>/dev/null || true
    key Return
    wait_until 10 wine_message_is_closed || fail "Enter did not close the message box"
    close_with_exit "the Windows program"
}

"$SCENARIO"
