#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the idle watcher's systemd user unit as the package holds it with
# systemd-analyze: any complaint (an unknown key, a value it cannot parse, a
# key in the wrong section) fails. The program it names is stood in for by an
# executable of its own, since the package need not be installed here.
# Usage: unit.sh UNIT_FILE
set -eu
command -v systemd-analyze >/dev/null || { echo "systemd-analyze is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
printf '#!/bin/sh\n' > "$work/glimmerby-idle"
chmod +x "$work/glimmerby-idle"
sed "s#/usr/bin/glimmerby-idle#$work/glimmerby-idle#g" "$1" > "$work/glimmerby-idle.service"
said=$(XDG_RUNTIME_DIR="$work/runtime" systemd-analyze verify --user --man=no "$work/glimmerby-idle.service" 2>&1) || {
  echo "$said"; exit 1; }
[ -z "$said" ] || { echo "$said"; exit 1; }
echo "the unit is sound"
