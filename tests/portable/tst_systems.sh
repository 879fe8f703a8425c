#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The one-file program on a system that has only the libraries it may need
# (no Qt, no fonts), driven as a pupil drives it: its window, the whole
# exercise by clicks and typing, and its pictures at 1, 1.5 and 2 pixel for
# pixel as the Debian program's, which runs beside it on the same display.
# Usage: tst_systems.sh RUNNER
#   RUNNER starts the file in the system's root (scripts/portable makes one
#   a root); LINUX_APP is the Debian program of the same tree.
RUNNER=$1
APP=$RUNNER
source "$(dirname "$0")/../e2e/xsession.sh"
: "${LINUX_APP:?LINUX_APP must name the Debian program}"
# KEEP_SHOTS=FOLDER keeps the test's shots there, to look at after it.
if [ -n "${KEEP_SHOTS:-}" ]; then
    trap 'mkdir -p "$KEEP_SHOTS" && cp "$E2E_DIR"/*.png "$KEEP_SHOTS"/ 2>/dev/null; cleanup' EXIT
fi

# The two pictures in the client area and the completion caption's band.
P1=(72 48 289 289) P2=(384 48 289 289) CAPTION_BAND=(528 0 176 30)

scaled_click() { click "$(dev "$1")" "$(dev "$2")"; }
scaled_answer() {
    scaled_click "${T1[@]}"; key ctrl+a BackSpace; typed "$1"
    scaled_click "${T2[@]}"; key ctrl+a BackSpace; typed "$2"
}
# shot FILE X Y W H: a rectangle of the client area, in logical pixels.
shot() {
    import -window root -crop "$(dev "$4")x$(dev "$5")+$((ORIGIN_X + $(dev "$2")))+$((ORIGIN_Y + $(dev "$3")))" \
        +repage -depth 8 "$1"
}
# still_shot FILE X Y W H: once two shots a moment apart agree.
still_shot() {
    local file=$1
    for _ in $(seq 30); do
        shot "$file" "${@:2}"
        [ -e "$file.last.png" ] && [ "$(differing_pixels "$file" "$file.last.png")" = 0 ] && return 0
        cp "$file" "$file.last.png"
        sleep 0.1
    done
}
close_with_exit() {
    scaled_click "${EXIT[@]}"
    wait_app_end
    [ "$APP_STATUS" = 0 ] || fail "«Выход» of $1 did not end it with 0: $APP_STATUS"
}

# steps WHO: at the density SCALE, the window as it opens shot as
# WHO-window.png; then the whole exercise by clicks and typing at 1, its
# first steps (the mark on the third vertex, two dots and the walls) at the
# others; both pictures shot as WHO-p1.png, WHO-p2.png.
steps() {
    local who=$1 pair
    park_pointer
    still_shot "$E2E_DIR/$who-window.png" 0 0 706 487
    if [ "$SCALE" = 1 ]; then
        answer_every_vertex
        park_pointer
        wait_until 10 pixel_is "${CAPTION[@]}" "$DARK_BLUE" || fail "$who: no completion caption"
        still_shot "$E2E_DIR/$who-caption.png" "${CAPTION_BAND[@]}"
    else
        scaled_click "${START[@]}"
        for pair in -7,1 5,-6; do
            scaled_answer "${pair%,*}" "${pair#*,}"
            scaled_click "${ACCEPT[@]}"
            scaled_click "${NEXT[@]}"
        done
        park_pointer
    fi
    still_shot "$E2E_DIR/$who-p1.png" "${P1[@]}"
    still_shot "$E2E_DIR/$who-p2.png" "${P2[@]}"
}

as_the_debian_program() {
    start_x openbox 1600x1200
    local scale info differ picture pictures
    for scale in 1 1.5 2; do
        export QT_SCALE_FACTOR=$scale
        SCALE=$scale
        APP=$LINUX_APP
        start_app
        client_origin
        steps "linux-$scale"
        close_with_exit "the Debian program at $scale"

        APP=$RUNNER
        find "$XDG_RUNTIME_DIR" | sort >"$E2E_DIR/runtime-before"
        start_app
        info=$(xwininfo -id "$WID")
        grep -q "Width: $(dev 706)\$" <<<"$info" && grep -q "Height: $(dev 487)\$" <<<"$info" \
            || fail "at $scale the window is not 706 × 487: $info"
        client_origin
        steps "file-$scale"
        close_with_exit "the file at $scale"
        # The system and its folder are read-only, its home is not there: the
        # session's runtime folder is all it could write in, and it did not.
        find "$XDG_RUNTIME_DIR" | sort | diff "$E2E_DIR/runtime-before" - \
            || fail "at $scale the file left these in the session's runtime folder"
        pictures=(window p1 p2)
        [ "$scale" != 1 ] || pictures+=(caption)
        for picture in "${pictures[@]}"; do
            differ=$(differing_pixels "$E2E_DIR/file-$scale-$picture.png" "$E2E_DIR/linux-$scale-$picture.png")
            [ "$differ" = 0 ] || fail "at $scale $picture differs from the Debian program's in $differ pixels"
        done
        pass "at $scale: the window $(dev 706) × $(dev 487), the exercise, the pictures as the" \
            "Debian program's, «Выход» with 0, nothing written"
    done
}

as_the_debian_program
