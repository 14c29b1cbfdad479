// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Clock.h"

namespace platform {

namespace {

class SystemClock : public Clock {
 public:
  QDateTime now() override { return QDateTime::currentDateTime(); }
};

}  // namespace

std::unique_ptr<Clock> makeSystemClock() { return std::make_unique<SystemClock>(); }

}  // namespace platform
