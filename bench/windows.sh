#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up to the first painted frame of the Windows program under Wine,
# against the window with one line of text built the same way (static Qt,
# mingw-w64), both leaving after their first complete paint (firstpaint.h).
# Runs them interleaved on Xvfb in a Wine prefix of its own, whose wineserver
# stays up for the whole measurement, and prints the median, min and max of
# each and the ratio of the medians (goal: at most 1.10).
#
#   bench/windows.sh [FOLDER] [RUNS]   (default build-windows, which
#                                      scripts/windows fills, and 15)
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
FOLDER=${1:-$ROOT/build-windows}
RUNS=${2:-15}
TEXT=$FOLDER/bench/startup_text.exe
PROGRAM=$FOLDER/bench/startup_setkovid.exe
for exe in "$TEXT" "$PROGRAM"; do
    [ -f "$exe" ] || { echo "missing $exe: scripts/windows builds it" >&2; exit 1; }
done

WORK=$(mktemp -d)
XVFB_PID=
cleanup() {
    [ -d "$WORK/prefix" ] && { WINEPREFIX=$WORK/prefix wineserver -k 2>/dev/null || true; }
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

export LANG=C.UTF-8 HOME=$WORK/home TMPDIR=$WORK/tmp XDG_RUNTIME_DIR=$WORK/runtime
export XDG_CONFIG_HOME=$WORK/config XDG_CACHE_HOME=$WORK/cache XDG_DATA_HOME=$WORK/data
mkdir -p "$HOME" "$TMPDIR" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export WINEPREFIX=$WORK/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

Xvfb -displayfd 9 -screen 0 1024x768x24 -nolisten tcp -noreset 9>"$WORK/display.num" 2>"$WORK/xvfb.log" &
XVFB_PID=$!
for _ in $(seq 500); do [ -s "$WORK/display.num" ] && break; sleep 0.02; done
[ -s "$WORK/display.num" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$WORK/display.num")"

# One wineserver for every launch, as on a Windows machine that is up.
mkdir -p "$WINEPREFIX"
wineserver -p
wine wineboot -i >"$WORK/wineboot.log" 2>&1

now_us() { local t=$EPOCHREALTIME; echo "${t/./}"; }

# One launch; appends its first paint in microseconds to $2.
run_one() {
    local exe=$1 out=$2 t0 painted
    t0=$(now_us)
    wine "$exe" >"$WORK/stdout" 2>"$WORK/stderr" || { echo "$exe failed" >&2; cat "$WORK/stderr" >&2; exit 1; }
    # Windows ends its lines with CR LF.
    painted=$(tr -d '\r' <"$WORK/stdout" | awk '/^first-paint-ns/ { print substr($2, 1, length($2) - 3) }')
    [ -n "$painted" ] || { echo "$exe did not report its first paint" >&2; exit 1; }
    echo $((painted - t0)) >>"$out"
}

# median min max of file $1, in milliseconds
stats() {
    sort -n "$1" | awk '{ v[NR] = $1 }
        END { m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
              printf "%8.1f %8.1f %8.1f", m / 1000, v[1] / 1000, v[NR] / 1000 }'
}
median() { stats "$1" | awk '{ print $1 }'; }

: >"$WORK/text"
: >"$WORK/program"
run_one "$TEXT" /dev/null
run_one "$PROGRAM" /dev/null
for ((i = 0; i < RUNS; i++)); do
    if ((i % 2)); then
        run_one "$PROGRAM" "$WORK/program"
        run_one "$TEXT" "$WORK/text"
    else
        run_one "$TEXT" "$WORK/text"
        run_one "$PROGRAM" "$WORK/program"
    fi
done
echo "Start-up under Wine $(wine --version | sed 's/^wine-//') on Xvfb, $RUNS runs each, interleaved"
printf '%-18s %-28s\n' "" "first paint, ms" "" "median   min      max"
printf '%-18s %-28s\n' "window with text" "$(stats "$WORK/text")"
printf '%-18s %-28s\n' "program" "$(stats "$WORK/program")"
printf '%-18s %8.2f  (goal 1.10)\n' "program / text" \
    "$(awk -v a="$(median "$WORK/program")" -v b="$(median "$WORK/text")" 'BEGIN { print a / b }')"
