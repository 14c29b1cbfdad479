#pragma once
// The watcher as a program: its checks at start, its services, the bus.

#include <QString>

namespace idle {

// Exit codes. Refused: this session or display cannot have this copy
// (no X session, a Wayland session, a copy already there), which starting
// it again does not mend; the systemd unit does not restart it then.
inline constexpr int kExitError = 1;
inline constexpr int kExitRefused = 2;

// Runs the watcher until the session ends. rootDir, when not empty, is the
// host directory used as drive C:.
int runWatcher(int argc, char** argv, const QString& rootDir);

}  // namespace idle
