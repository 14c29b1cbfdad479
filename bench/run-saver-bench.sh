#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The running saver's resource figures, measured in a private Xvfb server:
# time to the blank screen, CPU of the saver and of the X server while the
# strip scrolls, peak memory, the X server's CPU for a bare Qt strip as a
# baseline, and the time from one movement of the mouse to the menu painted. Reports the figures beside their goals; it does not judge them,
# so it exits 0 whatever they are.
#
# Usage: bench/run-saver-bench.sh [BUILD_DIR]   (default: build)
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" 2>/dev/null && pwd) || { echo "no build directory: ${1:-$repo/build}" >&2; exit 1; }
bin=$build/bin
width=1920
height=1080
settle_s=9        # the strip is up and scrolling 8 s after the start
measure_s=20
baseline_settle_s=2
menu_samples=5

cmake --build "$build" --target glimmerby glimmerby-install glimmerby-idle starfield \
  bench-first-frame bench-strip-baseline bench-set-params bench-movement-to-menu -j6 >/dev/null ||
  { echo "build failed in $build" >&2; exit 1; }

# shellcheck source=bench/xvfb.sh
. "$repo/bench/xvfb.sh"
xvfb_pid=""
saver_pid=""
baseline_pid=""
root=$(mktemp -d "${TMPDIR:-/tmp}/glimmerby-bench-XXXXXX")
fbdir=$(mktemp -d "${TMPDIR:-/tmp}/glimmerby-bench-fb-XXXXXX")
# The screen as the server draws it, for the time to the painted menu.
xvfb_args=(-fbdir "$fbdir")

cleanup() {
  stop "$baseline_pid"
  [ -n "$saver_pid" ] && kill "$saver_pid" 2>/dev/null
  stop "$xvfb_pid"
  rm -rf "$root" "$fbdir"
}
trap cleanup EXIT

# utime + stime of a process, in clock ticks. The command name may hold
# blanks, so the fields are counted after its closing parenthesis.
cpu_ticks() {
  sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | awk '{ print $12 + $13 }'
}

now_s() { date +%s.%N; }

# Prints the share of one core that each given process used over measure_s.
cpu_shares() {
  local before=() after=() pid t0 t1
  for pid in "$@"; do before+=("$(cpu_ticks "$pid")"); done
  t0=$(now_s)
  sleep "$measure_s"
  for pid in "$@"; do after+=("$(cpu_ticks "$pid")"); done
  t1=$(now_s)
  local i hz
  hz=$(getconf CLK_TCK)
  for i in "${!before[@]}"; do
    if [ -z "${before[$i]}" ] || [ -z "${after[$i]}" ]; then
      echo "n/a"
    else
      awk -v a="${before[$i]}" -v b="${after[$i]}" -v t0="$t0" -v t1="$t1" -v hz="$hz" \
        'BEGIN { printf "%.2f\n", 100 * (b - a) / hz / (t1 - t0) }'
    fi
  done
}

peak_rss_mb() {
  awk '/^VmHWM:/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2>/dev/null || echo "n/a"
}

field() { sed -n "s/^$1=//p" <<<"$2"; }

start_xvfb || { echo "no Xvfb server could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb GLIMMERBY_ROOT=$root
# The installation also writes the user's session files: here a home of its own.
export HOME=$root/home XDG_CONFIG_HOME=$root/home/.config

"$bin/glimmerby-install" --root "$root" >/dev/null || { echo "glimmerby-install failed" >&2; exit 1; }
# With random quotes the stored quote is the one drawn last; were it empty as
# well as the personal message, the run would have no strip at all.
"$bin/bench-set-params" "$root/GLIMMER/GLIMRBY.MDB" QuipType=1 "StaticText=A quote drawn earlier" \
  PersonalMsg=0 Position=1 UsePassword=0 TakeMessages=0 ComboSelect=NOSUCH.SCR || exit 1

first=$("$bin/bench-first-frame" "$bin/glimmerby" /s)
saver_pid=$(field pid "$first")
[ -n "$saver_pid" ] || { echo "the saver did not start" >&2; exit 1; }

sleep "$settle_s"
# Without its strip on the screen the run would measure an idle saver.
strip_up=no
xwininfo -root -tree | grep -q " ${width}x40+0+" && strip_up=yes
if kill -0 "$saver_pid" 2>/dev/null; then
  mapfile -t shares < <(cpu_shares "$saver_pid" "$xvfb_pid")
  saver_rss=$(peak_rss_mb "$saver_pid")
else
  echo "the saver ended before the measurement" >&2
  shares=("n/a" "n/a")
  saver_rss="n/a"
fi
kill "$saver_pid" 2>/dev/null
saver_pid=""
sleep 1

"$bin/bench-strip-baseline" &
baseline_pid=$!
sleep "$baseline_settle_s"
mapfile -t baseline_shares < <(cpu_shares "$baseline_pid" "$xvfb_pid")
stop "$baseline_pid"
baseline_pid=""

# With messages taken a movement opens the menu; the time runs from the
# movement to the menu painted in the server's framebuffer.
"$bin/bench-set-params" "$root/GLIMMER/GLIMRBY.MDB" TakeMessages=-1 || exit 1
"$bin/glimmerby" /s >/dev/null 2>&1 &
saver_pid=$!
menu=$("$bin/bench-movement-to-menu" "$fbdir/Xvfb_screen0" "$menu_samples")
kill "$saver_pid" 2>/dev/null
saver_pid=""

row() { printf "  %-34s %12s   %s\n" "$1" "$2" "$3"; }
echo "Glimmerby saver on Xvfb ${width}x${height}x24, 96 dpi: random quotes, centre strip, no other saver"
row "figure" "measured" "goal"
row "exec to first window mapped" "$(field map_ms "$first") ms" ""
row "exec to blank screen's first frame" "$(field first_change_ms "$first") ms" "< 150 ms"
row "  first colour seen (R,G,B)" "$(field colour "$first")" "one of the 14 blank colours"
row "  exec to a blank-screen colour" "$(field blank_ms "$first") ms" ""
row "strip on the screen while measured" "$strip_up" "yes"
row "saver CPU, ${measure_s} s scrolling" "${shares[0]} %" "< 1.5 % of one core"
row "X server CPU, saver scrolling" "${shares[1]} %" "<= baseline"
row "X server CPU, bare Qt strip" "${baseline_shares[1]} %" "(baseline)"
row "  bare Qt strip's own CPU" "${baseline_shares[0]} %" ""
row "saver peak RSS (VmHWM)" "$saver_rss MB" "< 45 MB"
row "one movement to the painted menu" "$(field median_ms "$menu") ms" "< 100 ms (median of $menu_samples)"
row "  fastest, slowest" "$(field min_ms "$menu"), $(field max_ms "$menu") ms" ""
exit 0
