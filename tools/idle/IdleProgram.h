// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The watcher as a program: its checks at start, its services, the bus.

#include <QString>

namespace idle {

// Exit codes. Error: something went wrong that a new start may mend; the
// X server going away ends the program with it too (the toolkit's own exit).
// Refused: this session or display cannot have this copy (no X session or
// no longer one, a Wayland session, a copy already there). Usage: the
// command line is wrong. Starting it again mends neither of the last two;
// the systemd unit does not restart it then.
inline constexpr int kExitError = 1;
inline constexpr int kExitRefused = 2;
inline constexpr int kExitUsage = 64;

// Runs the watcher until the session ends. rootDir, when not empty, is the
// host directory used as drive C:.
int runWatcher(int argc, char** argv, const QString& rootDir);

}  // namespace idle
