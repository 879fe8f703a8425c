#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first painted frame, and peak memory, of the program against
# a bare Qt Widgets window of the same size, all built in this tree and all
# leaving after their first complete paint; and, for what any window with
# text costs, the bare window with one label. Runs them interleaved, many
# times, on a real X server (Xvfb, xcb) and then offscreen, and prints the
# median, min and max of each with the ratios of the medians.
#
#   bench/startup.sh [BUILD_DIR] [RUNS]    (default build-perf, the tree bench/run
#                                          builds, and 30)
#
# ONE_FILE, when set, names the one-file program's startup_setkovid
# (scripts/portable leaves it in build-portable/bench): it runs interleaved
# with the others on the X server, against the Debian program.
#
# "first paint" is the time from just before the launch to the moment the
# program has finished its first paint (it prints the time of day then);
# "whole run" goes on to the end of the process; peak RSS comes from
# /usr/bin/time (Debian's time).
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=${1:-$ROOT/build-perf}
RUNS=${2:-30}
BARE=$BUILD/bench/startup_bare
TEXT=$BUILD/bench/startup_text
PROGRAM=$BUILD/bench/startup_setkovid
ONE_FILE=${ONE_FILE:-}
for exe in "$BARE" "$TEXT" "$PROGRAM" ${ONE_FILE:+"$ONE_FILE"}; do
    [ -x "$exe" ] || { echo "missing $exe: build with -DSETKOVID_BENCH=ON (bench/run does)" >&2; exit 1; }
done
[ -x /usr/bin/time ] || { echo "needs /usr/bin/time (apt-get install time)" >&2; exit 1; }

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

export LANG=C.UTF-8 XDG_RUNTIME_DIR=$WORK/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

start_xvfb() {
    Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$WORK/display.num" 2>"$WORK/xvfb.log" &
    XVFB_PID=$!
    local tries=0
    until [ -s "$WORK/display.num" ]; do
        tries=$((tries + 1))
        [ $tries -gt 500 ] && { echo "Xvfb did not start" >&2; cat "$WORK/xvfb.log" >&2; exit 1; }
        sleep 0.02
    done
    export DISPLAY=":$(head -n1 "$WORK/display.num")"
}

# One launch; appends "first_ms whole_ms rss_kb" to $2.
run_one() {
    local exe=$1 out=$2 t0 t1 painted
    t0=$(now_us)
    /usr/bin/time -f %M -o "$WORK/rss" "$exe" >"$WORK/stdout" 2>"$WORK/stderr" \
        || { echo "$exe failed:" >&2; cat "$WORK/stderr" >&2; exit 1; }
    t1=$(now_us)
    painted=$(awk '/^first-paint-ns/ { print substr($2, 1, length($2) - 3) }' "$WORK/stdout")
    [ -n "$painted" ] || { echo "$exe did not report its first paint" >&2; exit 1; }
    echo "$(( painted - t0 )) $(( t1 - t0 )) $(tail -n1 "$WORK/rss")" >>"$out"
}

# median min max of column $2 of file $1, divided by $3
stats() {
    awk -v c="$2" '{ print $c }' "$1" | sort -n | awk -v d="$3" '
        { v[NR] = $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%8.1f %8.1f %8.1f", m / d, v[1] / d, v[NR] / d }'
}
median() { stats "$1" "$2" "$3" | awk '{ print $1 }'; }

ratio() { awk -v a="$(median "$1" "$3" 1)" -v b="$(median "$2" "$3" 1)" 'BEGIN { printf "%8.2f", a / b }'; }

measure() {
    local platform=$1 label=$2
    export QT_QPA_PLATFORM=$platform
    local b=$WORK/bare.$platform t=$WORK/text.$platform p=$WORK/program.$platform
    local f=$WORK/file.$platform
    local -a exes=("$BARE" "$TEXT" "$PROGRAM") outs=("$b" "$t" "$p")
    # The one-file program has X11 alone.
    if [ -n "$ONE_FILE" ] && [ "$platform" = xcb ]; then
        exes+=("$ONE_FILE")
        outs+=("$f")
    fi
    local n=${#exes[@]} k
    for ((k = 0; k < n; k++)); do
        : >"${outs[$k]}"
        # Once each beforehand, so that all find the libraries in the page cache.
        run_one "${exes[$k]}" /dev/null
    done
    for ((i = 0; i < RUNS; i++)); do
        for ((k = 0; k < n; k++)); do
            local j=$(((i + k) % n))
            run_one "${exes[$j]}" "${outs[$j]}"
        done
    done
    echo "Start-up, $label, $RUNS runs each, interleaved"
    printf '%-18s %-28s %-28s %-28s\n' "" "first paint, ms" "whole run, ms" "peak RSS, MiB"
    printf '%-18s %-28s %-28s %-28s\n' "" "median   min      max" "median   min      max" "median   min      max"
    printf '%-18s %-28s %-28s %-28s\n' "bare window" "$(stats "$b" 1 1000)" "$(stats "$b" 2 1000)" "$(stats "$b" 3 1024)"
    printf '%-18s %-28s %-28s %-28s\n' "window with text" "$(stats "$t" 1 1000)" "$(stats "$t" 2 1000)" "$(stats "$t" 3 1024)"
    printf '%-18s %-28s %-28s %-28s\n' "program" "$(stats "$p" 1 1000)" "$(stats "$p" 2 1000)" "$(stats "$p" 3 1024)"
    printf '%-18s %-28s %-28s %-28s\n' "program / bare" "$(ratio "$p" "$b" 1)  (target 1.15)" "$(ratio "$p" "$b" 2)" \
        "$(ratio "$p" "$b" 3)  (target 1.20)"
    printf '%-18s %-28s %-28s %-28s\n' "program / text" "$(ratio "$p" "$t" 1)" "$(ratio "$p" "$t" 2)" "$(ratio "$p" "$t" 3)"
    if [ "$n" = 4 ]; then
        printf '%-18s %-28s %-28s %-28s\n' "one file" "$(stats "$f" 1 1000)" "$(stats "$f" 2 1000)" "$(stats "$f" 3 1024)"
        printf '%-18s %-28s %-28s %-28s\n' "one file / program" "$(ratio "$f" "$p" 1)  (target 1.10)" \
            "$(ratio "$f" "$p" 2)" "$(ratio "$f" "$p" 3)"
    fi
    echo
}

start_xvfb
measure xcb "real X server (Xvfb, no window manager)"
measure offscreen "offscreen"
