#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the benchmarks need.
# Does nothing when they are all there; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libsqlite3-dev libsqlitecpp-dev libsodium-dev libsimpleini-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool xclip x11-utils fonts-urw-base35 fonts-dejavu-core fonts-liberation2 libxcb1-dev libxcb-sync-dev libxcb-xfixes0-dev
  libxcb-xtest0-dev libxcb-res0-dev libx11-dev procps
  openbox tint2 xserver-xephyr dbus-daemon libdbus-1-dev qt6-gtk-platformtheme
  libxcb-randr0-dev libxcb-xinerama0-dev libxcb-screensaver0-dev libxcb-dpms0-dev libxcb-xkb-dev libxkbcommon-x11-dev xscreensaver-data xscreensaver-data-extra
  x11-xserver-utils xdg-utils python3-dbusmock libglib2.0-bin
  dpkg-dev lintian systemd
  wine wine64 wine32:i386 gcc-mingw-w64-i686 gcc-mingw-w64-x86-64 binutils-mingw-w64
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
echo "Installing: ${missing[*]}"
# wine32 runs 32-bit Windows programs and comes from the i386 architecture.
dpkg --print-foreign-architectures | grep -qx i386 || "${as_root[@]}" dpkg --add-architecture i386
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
