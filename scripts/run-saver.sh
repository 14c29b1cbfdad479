#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is needed, builds, installs Glimmerby into the default drive
# (or $GLIMMERBY_ROOT) and starts the screen saver. The session is not
# pointed at this build tree: nothing of it starts at the next login.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build/bin/glimmerby-install --no-session-entries
exec build/bin/glimmerby /s
