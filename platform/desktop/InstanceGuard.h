// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The previous-instance test: one run of the saver per user and display.
#include <memory>

namespace platform {

// A run of the saver is up on a display while a client owns this X
// selection. The X server drops the ownership when the owner's connection
// goes, so a crashed run leaves nothing stale; glimmerby-idle watches the
// same owner to tell whether a run is up.
inline constexpr char kRunSelection[] = "GLIMMERBY_RUN";
// The property by which a run's claim says that a password guards the run.
inline constexpr char kGuardedMark[] = "GLIMMERBY_RUN_GUARDED";
// The selection that the idle watcher owns for its display.
inline constexpr char kWatcherSelection[] = "GLIMMERBY_IDLE";

class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
  // True when another run of this module is alive for this user on this
  // display, whatever either process's environment. The first call also
  // claims the run for this process; a crashed process leaves no claim
  // behind.
  virtual bool previousInstance() = 0;
  // Says on the display that a password guards this run (kGuardedMark on
  // its claim), so that the idle watcher keeps its screen covered whatever
  // it read itself. Nothing without a claim.
  virtual void markGuarded() = 0;
};

// The X desktop's: ownership of the selection kRunSelection. Without an X
// connection (Qt's offscreen platform) an exclusive lock on a file named
// after the user and the display (RunLockFile.h).
std::unique_ptr<InstanceGuard> makeX11RunGuard();

}  // namespace platform
