#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Tests leave the machine as they found it: a part of the suite that starts
# every kind of desktop program the suite knows (KWin, xfwm4, mutter, openbox,
# jwm, weston, an accessibility bus, lintian) runs with a HOME that holds a
# user's own settings, and afterwards that HOME is the same byte for byte, the
# system's temporary folder holds what it held, and no process the tests
# started still runs.
# Usage: tst_machine_untouched.sh BUILD_DIR
set -euo pipefail
source "$(dirname "$0")/e2e/hermetic.sh"
BUILD=$(readlink -f "$1")
SOURCE=$(cd "$(dirname "$0")/.." && pwd -P)
# The tests this one runs: each window manager and compositor of the suite,
# the accessibility bus, the starts without a runtime folder, lintian and the
# install, a window test off screen and a unit test.
PART='^(e2e_fixed_window_on_(openbox|jwm|xfwm4|mutter|kwin)_at_1x|e2e_message_box_over_the_window_on_kwin'
PART+='|e2e_wayland_session_with_x_server|screen_reader_tree_as_a_reader_sees_it'
PART+='|e2e_start_(no_display_shows_one_line_and_ends_with_1|closed_descriptor_with_a_warning_pending)'
PART+='|desktop_deb_lintian_clean|desktop_install_holds_the_expected_valid_files|tst_form1_layout'
PART+='|TypicalRun\..*)$'
PART_SIZE=14

fail() { echo "FAIL: $*" >&2; exit 1; }
pass() { echo "ok: $*"; }

# A folder of its own, in the build tree: the system's temporary folder is
# what this test watches.
WORK=$(mktemp -d -p "$BUILD" machine-untouched.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# Root, or a user namespace mapped to root, to give the run a temporary folder
# that only it sees: other programs of this machine write to the real one.
isolate=(unshare --mount --net)
if ! "${isolate[@]}" true 2>/dev/null; then
    isolate=(unshare --user --map-root-user --mount --net)
    "${isolate[@]}" true 2>/dev/null || { echo "skipped: no mount namespace here (unshare)"; exit 77; }
fi

# A user's own desktop settings, as KWin, Xfce and openbox keep them.
HOME_DIR=$WORK/home
mkdir -p "$HOME_DIR/.config/xfce4/xfconf/xfce-perchannel-xml" "$HOME_DIR/.cache/openbox" \
    "$HOME_DIR/.local/share/applications" "$HOME_DIR/.local/state"
cat >"$HOME_DIR/.config/kwinrc" <<'SETTINGS'
[Windows]
FocusPolicy=FocusFollowsMouse
Placement=Centered

[Compositing]
Enabled=true
SETTINGS
cat >"$HOME_DIR/.config/kglobalshortcutsrc" <<'SETTINGS'
[kwin]
Window Close=Alt+F4,Alt+F4,Закрыть окно
Window Maximize=Meta+PgUp,Meta+PgUp,Распахнуть окно
_k_friendly_name=KWin
SETTINGS
cat >"$HOME_DIR/.config/xfce4/xfconf/xfce-perchannel-xml/xfwm4.xml" <<'SETTINGS'
<?xml version="1.0" encoding="UTF-8"?>

<channel name="xfwm4" version="1.0">
  <property name="general" type="empty">
    <property name="click_to_focus" type="bool" value="false"/>
    <property name="use_compositing" type="bool" value="true"/>
  </property>
</channel>
SETTINGS
printf 'Openbox-Message: an earlier session of the user\n' >"$HOME_DIR/.cache/openbox/openbox.log"
printf '[Desktop Entry]\nType=Application\nName=Мой редактор\nExec=true\n' \
    >"$HOME_DIR/.local/share/applications/editor.desktop"
cp -a "$HOME_DIR" "$WORK/home.as-it-was"

# A checkout or build tree inside the temporary folder (a CI clone may sit
# there) is carried into the run's own one, and left out of what is watched:
# the top folders of /tmp that hold them.
carried=()
for dir in "$SOURCE" "$BUILD"; do
    if [[ $dir == /tmp/* ]]; then
        top=${dir#/tmp/}
        carried+=("${top%%/*}")
    fi
done

# The run, in a mount namespace where /tmp is a fresh folder laid out as a
# booted system's, and a network namespace, so that X servers' names are its
# own too. Every process it starts carries MARK in its environment.
MARK=SETKOVID_MACHINE_UNTOUCHED=$WORK
status=0
"${isolate[@]}" -- bash -euc '
    work=$1 build=$2 part=$3 mark=$4
    shift 4
    exec 3</tmp # the real one, still reachable once covered
    mount -t tmpfs -o mode=1777 setkovid-tmp /tmp
    mkdir -m 1777 /tmp/.X11-unix /tmp/.ICE-unix
    prune=()
    for top in "$@"; do
        mkdir -p "/tmp/$top"
        mount --no-canonicalize --bind "/proc/self/fd/3/$top" "/tmp/$top"
        prune+=(-path "/tmp/$top" -prune -o)
    done
    exec 3<&-
    listing() { find /tmp "${prune[@]}" -printf "%P %y %m %s\n" | LC_ALL=C sort; }
    listing >"$work/tmp.before"
    status=0
    env -u TMPDIR -u XDG_CONFIG_HOME -u XDG_CACHE_HOME -u XDG_DATA_HOME -u XDG_STATE_HOME \
        -u XDG_RUNTIME_DIR HOME="$work/home" "$mark" \
        ctest --test-dir "$build" --tests-regex "$part" --output-on-failure --parallel 8 \
        >"$work/ctest.log" 2>&1 || status=$?
    listing >"$work/tmp.after"
    exit "$status"' _ "$WORK" "$BUILD" "$PART" "$MARK" "${carried[@]}" || status=$?

ran=$(grep -c 'Test *#[0-9]*: ' "$WORK/ctest.log" || true)
tail -n 4 "$WORK/ctest.log"
[ "$ran" -ge "$PART_SIZE" ] || { cat "$WORK/ctest.log"; fail "ran $ran of the $PART_SIZE tests"; }

# The processes that carry the run's mark, with their command lines.
leftovers() {
    local pid
    for pid in $(processes_marked "$MARK"); do
        ps -o pid=,args= -p "$pid" 2>/dev/null || true
    done
}
left=$(leftovers)
if [ -n "$left" ]; then
    # Ended here, so that this test leaves nothing either.
    for pid in $(awk '{ print $1 }' <<<"$left"); do kill -KILL "$pid" 2>/dev/null || true; done
fi

verdict=0
home_changes=$(diff -r "$WORK/home.as-it-was" "$HOME_DIR" 2>&1 | head -n 40) || true
home_listing=$(diff <(cd "$WORK/home.as-it-was" && find . -printf '%P %y %m\n' | LC_ALL=C sort) \
                    <(cd "$HOME_DIR" && find . -printf '%P %y %m\n' | LC_ALL=C sort) | head -n 40) || true
if [ -n "$home_changes$home_listing" ]; then
    echo "FAIL: the tests changed HOME:"; echo "$home_changes"; echo "$home_listing"; verdict=1
else
    pass "HOME, with a user's kwinrc, kglobalshortcutsrc, xfwm4.xml and openbox log, is as it was, byte for byte"
fi
tmp_changes=$(diff "$WORK/tmp.before" "$WORK/tmp.after" | head -n 40) || true
if [ -n "$tmp_changes" ]; then
    echo "FAIL: the tests left this in the system's temporary folder:"; echo "$tmp_changes"; verdict=1
else
    pass "the system's temporary folder is as it was"
fi
if [ -n "$left" ]; then
    echo "FAIL: processes of the tests still ran after them (ended now):"; echo "$left"; verdict=1
else
    pass "no process of the tests outlives them"
fi
# A test that failed for a fault of its own says so in its own entry of the
# suite; here only what it left behind, or a verdict it never gave, counts.
if grep -q -e 'FAIL: the test left these processes running' -e 'FAIL: no verdict after' "$WORK/ctest.log"; then
    echo "FAIL: tests left processes running or gave no verdict:"
    grep -B1 -A6 -e 'FAIL: the test left these processes running' -e 'FAIL: no verdict after' "$WORK/ctest.log"
    verdict=1
elif [ "$status" = 0 ]; then
    pass "the $ran tests passed"
else
    echo "not counted here: $(grep -A20 'The following tests FAILED' "$WORK/ctest.log" | grep -c ' - ') of the" \
         "$ran tests failed on their own; their own entries in the suite say why"
fi
exit "$verdict"
