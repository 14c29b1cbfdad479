// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system beep.
#include <memory>

namespace platform {

class Beeper {
 public:
  virtual ~Beeper() = default;
  // Sounds the system beep once, without waiting.
  virtual void beep() = 0;
};

// The desktop's bell.
std::unique_ptr<Beeper> makeDesktopBeeper();

}  // namespace platform
