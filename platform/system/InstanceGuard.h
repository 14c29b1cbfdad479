#pragma once
// The previous-instance test.
#include <memory>

namespace platform {

class InstanceGuard {
 public:
  virtual ~InstanceGuard() = default;
  // True when another run of this module on the same drive is alive. The first
  // call also claims the instance for this process; a crashed process leaves
  // no claim behind.
  virtual bool previousInstance() = 0;
};

// The host's: an exclusive lock on a file named after the drive.
std::unique_ptr<InstanceGuard> makeLockFileGuard();

}  // namespace platform
