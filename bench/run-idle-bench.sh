#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerby-idle's figures, measured in a private Xvfb server with a private
# session bus and python3-dbusmock's logind on a private system bus: its CPU
# and its wake-ups while it waits through a long idle time-out, the time from
# the time-out to the blank screen painted, and from a lock ("--lock", or
# logind's PrepareForSleep) to the covered screen and the sleep let go.
# Reports the figures beside their goals; it does not judge them, so it
# exits 0 whatever they are.
#
# Usage: bench/run-idle-bench.sh [BUILD_DIR]   (default: build)
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" 2>/dev/null && pwd) || { echo "no build directory: ${1:-$repo/build}" >&2; exit 1; }
bin=$build/bin
width=1920
height=1080
idle_s=60
latency_timeout_s=1
latency_runs=5
lock_runs=5

cmake --build "$build" --target glimmerby glimmerby-install glimmerby-idle bench-idle-latency bench-lock-latency bench-set-params \
  -j6 >/dev/null || { echo "build failed in $build" >&2; exit 1; }

# shellcheck source=bench/xvfb.sh
. "$repo/bench/xvfb.sh"
xvfb_pid=""
bus_pid=""
system_bus_pid=""
logind_pid=""
idle_pid=""
root=$(mktemp -d "${TMPDIR:-/tmp}/glimmerby-idle-bench-XXXXXX")

cleanup() {
  stop "$idle_pid"
  for pid in $(runs); do kill "$pid" 2>/dev/null; done
  stop "$logind_pid"
  [ -n "$system_bus_pid" ] && kill "$system_bus_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  stop "$xvfb_pid"
  rm -rf "$root"
}
trap cleanup EXIT

runs() { pgrep -f "$root/drive/WINDOWS/GLIMRBY.SCR"; }

settings() {
  printf '[Windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=%s\r\n' "$1" >"$root/drive/WINDOWS/WIN.INI"
}

# Nanoseconds on a CPU, and context switches (each one a wake-up or a
# preemption), summed over every thread of the process.
cpu_ns() { awk '{ s += $1 } END { print s }' /proc/"$1"/task/*/schedstat 2>/dev/null; }
switches() {
  awk '/^(voluntary|nonvoluntary)_ctxt_switches:/ { s += $2 } END { print s }' /proc/"$1"/task/*/status 2>/dev/null
}

start_xvfb || { echo "no Xvfb server could be started" >&2; exit 1; }
export QT_QPA_PLATFORM=xcb GLIMMERBY_ROOT=$root/drive HOME=$root/home XDG_CONFIG_HOME=$root/home/.config
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
  read -r address
  read -r pid
  echo "export DBUS_SESSION_BUS_ADDRESS='$address'; bus_pid=$pid"
})"
[ -n "$bus_pid" ] || { echo "no session bus could be started" >&2; exit 1; }
eval "$(dbus-daemon --session --fork --print-address=1 --print-pid=1 | {
  read -r address
  read -r pid
  echo "export DBUS_SYSTEM_BUS_ADDRESS='$address'; system_bus_pid=$pid"
})"
[ -n "$system_bus_pid" ] || { echo "no system bus could be started" >&2; exit 1; }
/usr/bin/python3 -m dbusmock --template logind >/dev/null 2>&1 &
logind_pid=$!
logind() { gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m "$@" >/dev/null 2>&1; }
for _ in $(seq 100); do logind org.freedesktop.login1.Manager.ListInhibitors && break; sleep 0.05; done
logind org.freedesktop.DBus.Mock.AddSession c1 seat0 "$(id -u)" bench true || { echo "no logind mock" >&2; exit 1; }
export XDG_SESSION_ID=c1

"$bin/glimmerby-install" --root "$root/drive" >/dev/null || { echo "glimmerby-install failed" >&2; exit 1; }
"$bin/bench-set-params" "$root/drive/GLIMMER/GLIMRBY.MDB" UsePassword=0 TakeMessages=0 ComboSelect=NOSUCH.SCR || exit 1
printf '[boot]\r\nScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR\r\n' >"$root/drive/WINDOWS/system.ini"
settings 3600

start_watcher() {
  "$bin/glimmerby-idle" 2>>"$root/idle.log" &
  idle_pid=$!
  for _ in $(seq 100); do "$bin/glimmerby-idle" --status >/dev/null 2>&1 && return 0; sleep 0.05; done
  echo "glimmerby-idle did not start:" >&2
  cat "$root/idle.log" >&2
  exit 1
}
start_watcher
sleep 2

cpu0=$(cpu_ns "$idle_pid")
switches0=$(switches "$idle_pid")
t0=$(date +%s.%N)
sleep "$idle_s"
cpu1=$(cpu_ns "$idle_pid")
switches1=$(switches "$idle_pid")
t1=$(date +%s.%N)
cpu_share=$(awk -v a="$cpu0" -v b="$cpu1" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.4f", 100 * (b - a) / 1e9 / (t1 - t0) }')
wakeups=$(awk -v a="$switches0" -v b="$switches1" -v t0="$t0" -v t1="$t1" 'BEGIN { printf "%.2f", (b - a) / (t1 - t0) }')

# The session has been idle all along: the new time-out starts a run at once,
# which each measurement ends first.
settings "$latency_timeout_s"
sleep 1
latencies=()
for _ in $(seq "$latency_runs"); do
  for pid in $(runs); do kill "$pid"; done
  while [ -n "$(runs)" ]; do sleep 0.05; done
  xdotool mousemove $((RANDOM % 800 + 100)) $((RANDOM % 600 + 100))
  line=$("$bin/bench-idle-latency" $((latency_timeout_s * 1000)))
  latencies+=("${line#latency_ms=}")
done
sorted=$(printf '%s\n' "${latencies[@]}" | sort -n | tr '\n' ' ')
worst=$(printf '%s\n' "${latencies[@]}" | sort -n | tail -1)

# A guarded run ends only by its password: each lock is measured on a fresh
# watcher, with the runs before it ended.
"$bin/bench-set-params" "$root/drive/GLIMMER/GLIMRBY.MDB" UsePassword=-1 Password=bench || exit 1
settings 3600
xsetroot -solid '#336699'
fresh_watcher() {
  stop "$idle_pid"
  for pid in $(runs); do kill "$pid"; done
  while [ -n "$(runs)" ]; do sleep 0.05; done
  start_watcher
  xdotool mousemove $((RANDOM % 800 + 100)) $((RANDOM % 600 + 100))
  sleep 0.5
}
locks=()
sleeps_covered=()
sleeps_released=()
for _ in $(seq "$lock_runs"); do
  fresh_watcher
  line=$("$bin/bench-lock-latency" lock "$bin/glimmerby-idle")
  locks+=("${line#covered_ms=}")
  fresh_watcher
  lines=$("$bin/bench-lock-latency" sleep)
  covered=$(sed -n 's/^covered_ms=//p' <<<"$lines")
  released=$(sed -n 's/^released_ms=//p' <<<"$lines")
  sleeps_covered+=("${covered:-none}")
  sleeps_released+=("${released:-none}")
done
worst_of() { printf '%s\n' "$@" | sort -n | tail -1; }

row() { printf "  %-44s %14s   %s\n" "$1" "$2" "$3"; }
echo "glimmerby-idle on Xvfb ${width}x${height}x24, private session bus, logind mock on a private system bus"
row "figure" "measured" "goal"
row "CPU while idle, ${idle_s} s" "${cpu_share} %" "< 0.05 % of one core"
row "wake-ups while idle (context switches)" "${wakeups} /s" "<= 1 /s"
row "time-out to blank screen, worst of ${latency_runs}" "${worst} ms" "< 300 ms"
row "  all runs" "$sorted" ""
row "--lock to covered screen, worst of ${lock_runs}" "$(worst_of "${locks[@]}") ms" "< 1000 ms"
row "PrepareForSleep to covered, worst of ${lock_runs}" "$(worst_of "${sleeps_covered[@]}") ms" "< 1000 ms"
row "PrepareForSleep to sleep let go, worst" "$(worst_of "${sleeps_released[@]}") ms" "< 1000 ms"
exit 0
