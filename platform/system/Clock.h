// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The clock: Now.
#include <QDateTime>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // The current local date and time.
  virtual QDateTime now() = 0;
};

// The host's local time.
std::unique_ptr<Clock> makeSystemClock();

}  // namespace platform
