# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the benchmark scripts: a private Xvfb of ${width}x${height} and
# a way to stop a process the script started.

stop() {
  [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null
  true
}

# A display number nobody holds; another server may take it first, so a
# failed start moves on to the next one. Further arguments for the server go
# in the array xvfb_args.
# Sets xvfb_pid and DISPLAY.
start_xvfb() {
  local n
  for n in $(seq 150 180); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 "${width}x${height}x24" -dpi 96 -nolisten tcp -noreset ${xvfb_args[@]+"${xvfb_args[@]}"} >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
      kill -0 "$xvfb_pid" 2>/dev/null || break
      # The lock holds the pid of the server that won the number.
      if [ -e "/tmp/.X11-unix/X$n" ] && [ "$(tr -d ' \n' <"/tmp/.X$n-lock" 2>/dev/null)" = "$xvfb_pid" ]; then
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    stop "$xvfb_pid"
    xvfb_pid=""
  done
  return 1
}

