#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Checks the package that package_build made with lintian; any error fails.
# Usage: lintian.sh PACKAGE_DIR
set -eu
command -v lintian >/dev/null || { echo "lintian is not installed"; exit 77; }
deb=$(ls -t "$1"/glimmerby_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || { echo "no package in $1"; exit 1; }
lintian --fail-on error --tag-display-limit 0 --info "$deb"
