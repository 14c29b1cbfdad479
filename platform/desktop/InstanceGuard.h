#pragma once
// The previous-instance test: one run of the saver per user and display.
#include <memory>

namespace platform {

class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
  // True when another run of this module is alive for this user on this
  // display, whatever either process's environment. The first call also
  // claims the run for this process; a crashed process leaves no claim
  // behind.
  virtual bool previousInstance() = 0;
};

// The X desktop's: ownership of the X selection GLIMMERBY_RUN. Without an X
// connection (Qt's offscreen platform) an exclusive lock on a file named
// after the user and the display (RunLockFile.h).
std::unique_ptr<InstanceGuard> makeX11RunGuard();

}  // namespace platform
