#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The strip's smoothness as a person sees it: the intervals between the
# strip's frames in the framebuffer of a private Xvfb server, over nothing
# and over a saver that keeps the X server busy (Font Glide, from
# xscreensaver-data-extra), beside a bare Qt strip in the same conditions, with
# the CPU of each strip. A third pair runs over Font Glide with the server
# kept fully busy besides (bench-busy-server), as on a slower machine. Reports the figures beside their goals; it does not
# judge them, so it exits 0 whatever they are.
#
# Usage: bench/run-strip-bench.sh [BUILD_DIR]   (default: build)
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" 2>/dev/null && pwd) || { echo "no build directory: ${1:-$repo/build}" >&2; exit 1; }
bin=$build/bin
width=1920
height=1080
strip_top=$((height / 2 - 20))  # the centre strip, 40 px high, of both strips
strip_rows=40
# The strip comes up 8 s after the banner's load, which follows the start by a
# few seconds; its first steps (an empty strip, then the first text coming
# in) are the run's start, not the scrolling measured.
settle_s=13
measure_s=${MEASURE_S:-20}

cmake --build "$build" --target glimmerby glimmerby-install glimmerby-hack bench-strip-baseline bench-set-params \
  bench-strip-frames bench-busy-server -j5 >/dev/null || { echo "build failed in $build" >&2; exit 1; }

# shellcheck source=bench/xvfb.sh
. "$repo/bench/xvfb.sh"
xvfb_pid=""
pids=()
root=$(mktemp -d "${TMPDIR:-/tmp}/glimmerby-strip-XXXXXX")
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/glimmerby-strip-fb-XXXXXX")
xvfb_args=(-fbdir "$fbdir")

stop_all() {
  local pid
  for pid in "${pids[@]+"${pids[@]}"}"; do stop "$pid"; done
  pids=()
}
busy_pid=""
cleanup() {
  stop_all
  stop "$busy_pid"
  stop "$xvfb_pid"
  rm -rf "$root" "$fbdir"
}
trap cleanup EXIT

cpu_ticks() {
  sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'
}

# frames of the strip over measure_s, and the CPU share of process $1 meanwhile.
measure() {
  local before after t0 t1 frames
  before=$(cpu_ticks "$1")
  t0=$(date +%s.%N)
  frames=$("$bin/bench-strip-frames" "$fbdir/Xvfb_screen0" "$strip_top" "$strip_rows" "$measure_s")
  after=$(cpu_ticks "$1")
  t1=$(date +%s.%N)
  echo "$frames"
  awk -v a="$before" -v b="$after" -v t0="$t0" -v t1="$t1" -v hz="$(getconf CLK_TCK)" \
    'BEGIN { if (a == "" || b == "") print "cpu=n/a"; else printf "cpu=%.2f\n", 100 * (b - a) / hz / (t1 - t0) }'
}

field() { sed -n "s/^$1=//p" <<<"$2"; }

start_xvfb || { echo "no Xvfb server could be started" >&2; exit 1; }
# The server draws the pointer into its framebuffer, and redraws it around
# each drawing near it: in a corner it stays out of the strip's rows.
xdotool mousemove $((width - 1)) $((height - 1))
export QT_QPA_PLATFORM=xcb GLIMMERBY_ROOT=$root
export HOME=$root/home XDG_CONFIG_HOME=$root/home/.config

"$bin/glimmerby-install" --root "$root" >/dev/null || { echo "glimmerby-install failed" >&2; exit 1; }
[ -e "$root/WINDOWS/FONTGLID.SCR" ] || echo "Font Glide is not installed (xscreensaver-data-extra): only the runs over nothing" >&2

# The saver's run with the given module underneath (NOSUCH.SCR: none).
saver_run() {
  "$bin/bench-set-params" "$root/GLIMMER/GLIMRBY.MDB" QuipType=1 "StaticText=A quote drawn earlier" \
    PersonalMsg=0 Position=1 UsePassword=0 TakeMessages=0 "ComboSelect=$1" || return 1
  "$bin/glimmerby" /s >/dev/null 2>&1 &
  pids=($!)
  sleep "$settle_s"
  measure "${pids[0]}"
  stop_all
  sleep 1
}

# The bare strip over the module run on its own (none: nothing under it).
baseline_run() {
  pids=()
  if [ "$1" != none ]; then
    "$root/WINDOWS/$1" /s >/dev/null 2>&1 &
    pids+=($!)
    sleep 2
  fi
  "$bin/bench-strip-baseline" &
  pids=($! "${pids[@]+"${pids[@]}"}")
  sleep 2
  measure "${pids[0]}"
  stop_all
  sleep 1
}

row() { printf "  %-28s %7s %7s %7s %7s %7s %12s %7s\n" "$@"; }
report() {
  row "$1" "$(field frames "$2")" "$(field p50_ms "$2")" "$(field p95_ms "$2")" "$(field max_ms "$2")" \
    "$(field over_70_ms "$2")" "$(field max_moving_ms "$2")/$(field over_70_moving "$2")" "$(field cpu "$2") %"
}

echo "Strip frame intervals on Xvfb ${width}x${height}x24, 96 dpi, ${measure_s} s each: centre strip, random quotes"
row "strip, underneath" "frames" "p50 ms" "p95 ms" "max ms" ">70 ms" "moving*" "CPU"
report "Glimmerby, nothing" "$(saver_run NOSUCH.SCR)"
report "bare Qt strip, nothing" "$(baseline_run none)"
if [ -e "$root/WINDOWS/FONTGLID.SCR" ]; then
  report "Glimmerby, Font Glide" "$(saver_run FONTGLID.SCR)"
  report "bare Qt strip, Font Glide" "$(baseline_run FONTGLID.SCR)"
  "$bin/bench-busy-server" &
  busy_pid=$!
  report "Glimmerby, FG + busy server" "$(saver_run FONTGLID.SCR)"
  report "bare Qt strip, FG + busy" "$(baseline_run FONTGLID.SCR)"
  stop "$busy_pid"
fi
echo "  * max ms / >70 ms without the intervals that end with a new text coming in on an empty strip"
echo "  goal over Font Glide: p95 within 55 ms, no interval over 70 ms, the strip's CPU at or below today's"
exit 0
