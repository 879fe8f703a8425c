#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program in a real X server, driven as a pupil drives it: real
# clicks, typing and keys, read back from the screen's pixels.
# Usage: tst_window_e2e.sh PROGRAM SCENARIO
APP=$1
SCENARIO=$2
source "$(dirname "$0")/xsession.sh"

# grab_pictures FILE: both pictures as the screen shows them.
grab_pictures() { import -window root -crop 601x289+$((ORIGIN_X + 72))+$((ORIGIN_Y + 48)) "$1"; }

window_as_the_desktop_sees_it() {
    start_x openbox
    start_app
    holds '"Сетковид"' xprop -id "$WID" _NET_WM_NAME || fail "title: $(xprop -id "$WID" _NET_WM_NAME)"
    local info; info=$(xwininfo -id "$WID")
    grep -q 'Absolute upper-left X: *19$' <<<"$info" || fail "x place: $info"
    grep -q 'Absolute upper-left Y: *61$' <<<"$info" || fail "y place: $info"
    grep -q 'Width: 706$' <<<"$info" && grep -q 'Height: 487$' <<<"$info" || fail "size: $info"
    local hints; hints=$(xprop -id "$WID" WM_NORMAL_HINTS)
    grep -q 'minimum size: 706 by 487' <<<"$hints" && grep -q 'maximum size: 706 by 487' <<<"$hints" \
        || fail "size hints: $hints"
    holds '= 0x3, 0x26, 0x1e, 0x0, 0x0' xprop -id "$WID" _MOTIF_WM_HINTS \
        || fail "decoration hints: $(xprop -id "$WID" _MOTIF_WM_HINTS)"
    holds 'Icon (48 x 48)' xprop -id "$WID" _NET_WM_ICON || fail "no 48 x 48 icon"
    xdotool windowsize "$WID" 900 650 || true
    sleep 0.3
    holds 'Width: 706$' xwininfo -id "$WID" || fail "the window could be resized"
    pass "title, place, size, size and decoration hints, icon"

    wmctrl -i -c "$WID"
    wait_app_end; [ "$APP_STATUS" = 0 ] || fail "closing by the window manager did not end the program with 0: $APP_STATUS"
    pass "closed by the window manager, status 0"
}

message_blocks_and_leaves_the_pictures() {
    start_x openbox
    start_app
    click "${START[@]}"
    wait_until 5 pixel_is "${MARK_1[@]}" $RED || fail "Start drew no mark"
    answer -7 1
    click "${ACCEPT[@]}"
    wait_until 5 pixel_is "${DOT_1[@]}" $GREEN || fail "Accept drew no dot"
    park_pointer
    grab_pictures "$E2E_DIR/before.png"

    answer 9 1
    click "${ACCEPT[@]}"
    wait_until 5 message_is_open || fail "no range message"
    # While the box is open a click on Next reaches nothing.
    click "${NEXT[@]}"
    key Return
    wait_until 5 message_is_closed || fail "the message did not close with Return"
    park_pointer
    sleep 0.2
    grab_pictures "$E2E_DIR/after.png"
    local differ; differ=$(differing_pixels "$E2E_DIR/before.png" "$E2E_DIR/after.png")
    [ "$differ" = 0 ] || fail "the pictures differ after the message in $differ pixels"
    expect_pixel "${MARK_1[@]}" $RED "the mark stays on vertex 1 (Next was blocked)"
    pass "range message: modal, closes with Return, pictures intact"

    # The pupil corrects the answer; Next goes on.
    answer 5 1
    click "${NEXT[@]}"
    wait_until 5 pixel_is "${MARK_2[@]}" $RED || fail "Next did not mark vertex 2"
    click "${EXIT[@]}"
    wait_app_end; [ "$APP_STATUS" = 0 ] || fail "Выход did not end the program with 0: $APP_STATUS"
    pass "Выход ends the program, status 0"
}

keyboard_follows_the_tab_order() {
    start_x jwm
    start_app
    park_pointer
    key space                               # Начало has the focus at start
    wait_until 5 pixel_is "${MARK_1[@]}" $RED || fail "Space on Начало did not start"
    key Tab Tab Tab Tab                     # Дальше, Выход, Принять ответ, t1
    typed -7
    key Tab                                 # t2
    typed 1
    key shift+Tab shift+Tab space           # t1, Принять ответ
    wait_until 5 pixel_is "${DOT_1[@]}" $GREEN || fail "Space on Принять ответ did not accept"
    key Tab Tab Tab Tab Tab Tab space       # t1, t2, p1, p2, Начало, Дальше
    wait_until 5 pixel_is "${MARK_2[@]}" $RED || fail "Space on Дальше did not move on"
    key Return Escape                       # Дальше with empty boxes, and Esc: nothing
    key Tab space                           # Выход
    wait_app_end; [ "$APP_STATUS" = 0 ] || fail "Space on Выход did not end the program with 0: $APP_STATUS"
    pass "tab order by keyboard, Space presses the focused button"
}

keyboard_alone_does_the_whole_exercise() {
    start_x jwm
    start_app
    park_pointer
    key space Tab                           # Начало, then to Дальше
    local x y
    for pair in "${VERTICES[@]}"; do
        x=${pair%,*} y=${pair#*,}
        key Tab Tab Tab                     # Выход, Принять ответ, t1
        typed "$x"
        key Tab                             # t2
        typed "$y"
        key shift+Tab shift+Tab space       # Принять ответ
        key shift+Tab shift+Tab space       # Выход, Дальше
    done
    wait_until 5 pixel_is "${CAPTION[@]}" $DARK_BLUE || fail "no caption after the keyboard-only exercise"
    expect_pixel "${WALLS[@]}" $HOUSE_BLUE "the walls on the answer grid"
    pass "the whole exercise by keyboard alone"
}

caption_covered() { ! pixel_is "${CAPTION[@]}" $DARK_BLUE; }
whole_exercise_and_the_caption() {
    start_x openbox
    start_app
    answer_every_vertex
    wait_until 5 pixel_is "${CAPTION[@]}" $DARK_BLUE || fail "no caption at (533, 4)"
    expect_pixel "${MARK_1[@]}" $HOUSE_BLUE "the last mark is gone, the house's corner shows"
    # The walls on the answer grid, drawn from the answers.
    expect_pixel "${WALLS[@]}" $HOUSE_BLUE "the walls on the answer grid"
    import -window "$WID" "$E2E_DIR/done.png"
    # Cover the caption with another window and uncover it.
    xmessage -geometry 300x80+$((ORIGIN_X + 480))+$((ORIGIN_Y - 20)) cover >/dev/null 2>&1 &
    local cover=$!
    wait_until 5 caption_covered || fail "the cover window did not cover the caption"
    end_process "$cover"
    wait_until 5 pixel_is "${CAPTION[@]}" $DARK_BLUE || fail "the caption did not come back"
    park_pointer
    sleep 0.2
    import -window "$WID" "$E2E_DIR/again.png"
    /usr/bin/convert "$E2E_DIR/done.png" -crop 706x45+0+0 +repage "$E2E_DIR/done-band.png"
    /usr/bin/convert "$E2E_DIR/again.png" -crop 706x45+0+0 +repage "$E2E_DIR/again-band.png"
    local differ; differ=$(differing_pixels "$E2E_DIR/done-band.png" "$E2E_DIR/again-band.png")
    [ "$differ" = 0 ] || fail "the caption band differs in $differ pixels after uncovering"
    if [ -n "${SCREENSHOT:-}" ]; then cp "$E2E_DIR/again.png" "$SCREENSHOT"; fi
    pass "whole exercise by clicks and typing; caption retained"
}

# Start by Space, (−7, 1) typed by the keyboard; the focus is left in t2.
start_and_type_an_answer() {
    start_app
    key space Tab Tab Tab Tab
    typed -7
    key Tab
    typed 1
}

nothing_was_pressed() {
    sleep 0.3
    expect_pixel "${MARK_1[@]}" $RED "$1: the mark stays on vertex 1"
    [ "$(pixel "${DOT_1[@]}")" != $GREEN ] || fail "$1: an answer was taken"
}

enter_and_space_press_the_focused_button() {
    start_x jwm
    park_pointer                            # once: a second --sync move to the same place waits
    local button backtabs effect k
    # Each button is reached from t2 by Shift+Tab; then pressed by each key.
    while read -r button backtabs effect; do
        for k in Return KP_Enter space; do
            start_and_type_an_answer
            for ((i = 0; i < backtabs; i++)); do key shift+Tab; done
            key "$k"
            case $effect in
                accepts) wait_until 5 pixel_is "${DOT_1[@]}" $GREEN || fail "$k on $button took no answer" ;;
                moves_on) wait_until 5 pixel_is "${MARK_2[@]}" $RED || fail "$k on $button did not move on"
                          [ "$(pixel "${DOT_1[@]}")" != $GREEN ] || fail "$k on $button took an answer" ;;
                ends) wait_app_end; [ "$APP_STATUS" = 0 ] || fail "$k on $button: status $APP_STATUS" ;;
                nothing) nothing_was_pressed "$k on $button" ;;
            esac
            stop_app
        done
        pass "Return, keypad Enter and Space on $button"
    done <<'ROWS'
Command3 2 accepts
Command7 3 ends
Command5 4 moves_on
Command2 5 nothing
ROWS
    # In a box the same keys (Space aside, which types) and Esc press
    # nothing; the answer typed stays, as Accept then shows.
    for k in Return KP_Enter Escape; do
        start_and_type_an_answer
        key "$k"
        nothing_was_pressed "$k in t2"
        key shift+Tab shift+Tab space
        wait_until 5 pixel_is "${DOT_1[@]}" $GREEN || fail "$k in t2 changed the answer"
        stop_app
    done
    pass "Return, keypad Enter and Esc in a box press nothing"
}

# paste TEXT: serves TEXT once on the clipboard and pastes it over t1.
paste_into_t1() {
    printf '%s' "$1" | xclip -selection clipboard -loops 1 -quiet >/dev/null 2>&1 &
    local server=$!
    click "${T1[@]}"; key ctrl+a
    sleep 0.2                               # xclip takes the clipboard; asking it would use its one paste
    key ctrl+v
    wait_until 10 process_ended $server || fail "the paste was not taken"
    wait $server 2>/dev/null || true
}

a_long_paste_is_read_whole() {
    start_x openbox
    start_app
    click "${START[@]}"
    click "${T2[@]}"; typed 1
    # 40,000 characters; cut at QLineEdit's usual 32,767 both would read 0.
    paste_into_t1 "$(printf '%039999d9' 0)"
    click "${ACCEPT[@]}"
    wait_until 5 message_is_open || fail "39,999 zeros and a 9 were not read as 9"
    key Return
    wait_until 5 message_is_closed || fail "the message did not close"
    paste_into_t1 "$(printf '%039999d7' 0)"
    click "${ACCEPT[@]}"
    wait_until 5 pixel_is "${DOT_7[@]}" $GREEN || fail "39,999 zeros and a 7 were not drawn at 7"
    pass "a paste of 40,000 characters is read whole"
}

a_click_on_a_grid_keeps_the_keys() {
    start_x openbox
    start_app
    click "${START[@]}"
    click "${T1[@]}"; typed -
    click 200 200                           # on p1, between two characters
    typed 7
    click "${T2[@]}"; typed +
    click 500 120                           # on p2
    typed 1
    click "${ACCEPT[@]}"
    wait_until 5 pixel_is "${DOT_1[@]}" $GREEN || fail "the answer typed around the clicks was not (−7, 1)"
    message_is_closed || fail "a message opened: a key went to a picture"
    pass "a click on a grid takes no key from the box"
}

"$SCENARIO"
