#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# glimmerby-idle's resident memory while it waits through a long idle
# time-out, in a private Xvfb server with a private session bus (and
# python3-dbusmock's logind on a private system bus, when there is one),
# beside XScreenSaver's daemon on the same display when it is installed, and
# beside the goal. RSS counts every page the process has mapped in, PSS
# shares each page among the processes that map it, USS (private) counts the
# pages only this process maps: what ending it would give back. Then the
# watcher's figures per mapping. Reports the figures; it does not judge them,
# so it exits 0 whatever they are.
#
# Usage: bench/run-idle-memory-bench.sh [BUILD_DIR]   (default: build)
set -uo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build}" 2>/dev/null && pwd) || { echo "no build directory: ${1:-$repo/build}" >&2; exit 1; }
bin=$build/bin
width=1920
height=1080
settle_s=10
run_s=3
goal_kb=$((8 * 1024))

cmake --build "$build" --target glimmerby glimmerby-install glimmerby-idle glimmerby-select glimmerby-hack glimmerby-help \
  starfield bench-set-params -j5 >/dev/null ||
  { echo "build failed in $build" >&2; exit 1; }

# shellcheck source=bench/xvfb.sh
. "$repo/bench/xvfb.sh"
xvfb_pid=""
bus_pid=""
system_bus_pid=""
logind_pid=""
idle_pid=""
peer_pid=""
root=$(mktemp -d "${TMPDIR:-/tmp}/glimmerby-idle-memory-XXXXXX")

cleanup() {
  stop "$idle_pid"
  stop "$peer_pid"
  stop "$logind_pid"
  [ -n "$system_bus_pid" ] && kill "$system_bus_pid" 2>/dev/null
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null
  stop "$xvfb_pid"
  rm -rf "$root"
}
trap cleanup EXIT

# A private bus: exports the variable named by $1 with its address, and
# sets bus_started to the daemon's pid.
private_bus() {
  local address
  { read -r address && read -r bus_started; } < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
  export "$1=$address"
}

# "RSS PSS USS" in kB, over every mapping of the process.
memory_of() {
  awk '/^Rss:/ { r += $2 } /^Pss:/ { p += $2 } /^Private_(Clean|Dirty):/ { u += $2 }
       END { print r + 0, p + 0, u + 0 }' /proc/"$1"/smaps 2>/dev/null
}

# Per mapped file (or kind of anonymous memory): RSS, PSS, USS and the
# anonymous pages among them, in kB, the largest first.
mappings_of() {
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / {
      name = $6
      if (name == "") name = "[anonymous]"
      n = split(name, parts, "/")
      name = parts[n]
      next
    }
    /^Rss:/ { rss[name] += $2 }
    /^Pss:/ { pss[name] += $2 }
    /^Private_(Clean|Dirty):/ { uss[name] += $2 }
    /^Anonymous:/ { anon[name] += $2 }
    END { for (m in rss) if (rss[m] > 0) printf "%d %d %d %d %s\n", rss[m], pss[m], uss[m], anon[m], m }
  ' /proc/"$1"/smaps 2>/dev/null | sort -rn
}

start_xvfb || { echo "no Xvfb server could be started" >&2; exit 1; }
export GLIMMERBY_ROOT=$root/drive HOME=$root/home XDG_CONFIG_HOME=$root/home/.config XDG_RUNTIME_DIR=$root/run
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 0700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY XDG_SESSION_TYPE XDG_SESSION_ID
bus_started=""
private_bus DBUS_SESSION_BUS_ADDRESS
bus_pid=$bus_started
[ -n "$bus_pid" ] || { echo "no session bus could be started" >&2; exit 1; }

# A login session as on a desktop, so that the watcher holds what serves it.
logind_note="no logind (python3-dbusmock is not installed): the watcher runs without the login session's lock"
logind_failed="the logind mock did not start: the watcher runs without the login session's lock"
if /usr/bin/python3 -c 'import dbusmock' 2>/dev/null; then
  private_bus DBUS_SYSTEM_BUS_ADDRESS
  system_bus_pid=$bus_started
  /usr/bin/python3 -m dbusmock --template logind >/dev/null 2>&1 &
  logind_pid=$!
  logind() { gdbus call --system -d org.freedesktop.login1 -o /org/freedesktop/login1 -m "$@" >/dev/null 2>&1; }
  for _ in $(seq 100); do logind org.freedesktop.login1.Manager.ListInhibitors && break; sleep 0.05; done
  logind_note=$logind_failed
  if logind org.freedesktop.DBus.Mock.AddSession c1 seat0 "$(id -u)" bench true; then
    export XDG_SESSION_ID=c1
    logind_note="logind mock on a private system bus"
  fi
fi

"$bin/glimmerby-install" --root "$root/drive" >/dev/null || { echo "glimmerby-install failed" >&2; exit 1; }
# A run with no saver underneath, that input or a kill ends.
"$bin/bench-set-params" "$root/drive/GLIMMER/GLIMRBY.MDB" UsePassword=0 TakeMessages=0 ComboSelect=NOSUCH.SCR || exit 1
printf '[boot]\r\nScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR\r\n' >"$root/drive/WINDOWS/system.ini"
printf '[Windows]\r\nScreenSaveActive=1\r\nScreenSaveTimeOut=3600\r\n' >"$root/drive/WINDOWS/WIN.INI"

runs() { pgrep -f "$root/drive/WINDOWS/GLIMRBY.SCR"; }

# Starts the watcher with the given environment (env's NAME=VALUE
# arguments), after a run when $1 is "after-run", and sets its figures:
# rss pss uss threads mappings.
measure_watcher() {
  local after_run=$1 up=""
  shift
  env "$@" "$bin/glimmerby-idle" 2>>"$root/idle.log" &
  idle_pid=$!
  for _ in $(seq 100); do "$bin/glimmerby-idle" --status >/dev/null 2>&1 && up=1 && break; sleep 0.05; done
  [ -n "$up" ] || { echo "glimmerby-idle did not start:" >&2; cat "$root/idle.log" >&2; exit 1; }
  if [ "$after_run" = after-run ]; then
    sleep "$settle_s"
    "$bin/glimmerby-idle" --activate >/dev/null 2>&1
    for _ in $(seq 100); do [ -n "$(runs)" ] && break; sleep 0.05; done
    sleep "$run_s"
    for pid in $(runs); do kill "$pid"; done
  fi
  sleep "$settle_s"
  read -r rss pss uss < <(memory_of "$idle_pid")
  threads=$(ls /proc/"$idle_pid"/task | wc -l)
  mappings=$(mappings_of "$idle_pid")
  stop "$idle_pid"
  idle_pid=""
}

measure_watcher start GLIMMERBY_KEEP_PAGES=1
kept_rss=$rss kept_pss=$pss kept_uss=$uss kept_mappings=$mappings
measure_watcher start
idle_rss=$rss idle_pss=$pss idle_uss=$uss idle_threads=$threads idle_mappings=$mappings
measure_watcher after-run
run_rss=$rss run_pss=$pss run_uss=$uss

# XScreenSaver's daemon, alone on the same display.
peer_note="xscreensaver is not installed (Debian package xscreensaver)"
peer=""
if command -v xscreensaver >/dev/null; then
  xscreensaver --no-splash >/dev/null 2>&1 &
  peer_pid=$!
  sleep "$settle_s"
  if kill -0 "$peer_pid" 2>/dev/null; then
    read -r peer_rss peer_pss peer_uss < <(memory_of "$peer_pid")
    peer=1
    peer_note="xscreensaver $(xscreensaver --version 2>&1 | grep -o '[0-9][0-9.]*' | head -1), its daemon process alone"
  else
    peer_note="xscreensaver --no-splash did not stay up"
  fi
fi

mb() { awk -v k="$1" 'BEGIN { printf "%.1f MB", k / 1024 }'; }
row() { printf "  %-34s %10s %10s %10s\n" "$@"; }
echo "resident memory while waiting: Xvfb ${width}x${height}x24, private session bus, ${logind_note}," \
  "${settle_s} s after the start or after a run of ${run_s} s"
echo "(PSS and USS depend on what other processes map the same libraries meanwhile)"
row "" "RSS" "PSS" "USS"
row "glimmerby-idle (${idle_threads} threads)" "$(mb "$idle_rss")" "$(mb "$idle_pss")" "$(mb "$idle_uss")"
row "  after a run" "$(mb "$run_rss")" "$(mb "$run_pss")" "$(mb "$run_uss")"
row "  keeping its clean file pages" "$(mb "$kept_rss")" "$(mb "$kept_pss")" "$(mb "$kept_uss")"
if [ -n "$peer" ]; then
  row "xscreensaver's daemon" "$(mb "$peer_rss")" "$(mb "$peer_pss")" "$(mb "$peer_uss")"
fi
row "goal" "$(mb "$goal_kb")" "" ""
[ -n "$peer" ] || echo "  ($peer_note)"
[ -n "$peer" ] && echo "  ($peer_note)"
echo
echo "glimmerby-idle per mapping, kB: keeping its clean file pages, and as it runs (anon: pages it wrote)"
printf "  %8s %8s %8s %8s   %8s %8s %8s  %s\n" "RSS" "PSS" "USS" "anon" "RSS" "PSS" "USS" "mapping"
awk 'NR == FNR { given[$5] = sprintf("%8d %8d %8d", $1, $2, $3); next }
     { printf "  %8d %8d %8d %8d   %26s  %s\n", $1, $2, $3, $4, ($5 in given) ? given[$5] : sprintf("%8d %8d %8d", 0, 0, 0), $5 }' \
  <(echo "$idle_mappings") <(echo "$kept_mappings")
exit 0
