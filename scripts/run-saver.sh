#!/usr/bin/env bash
# Installs what is needed, builds, installs Glimmerby into the default drive
# (or $GLIMMERBY_ROOT) and starts the screen saver.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
build/bin/glimmerby-install
exec build/bin/glimmerby /s
