// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A clock that stands still at a set time.
#include <QDateTime>

#include "platform/system/Clock.h"

namespace platform {

class FakeClock : public Clock {
 public:
  QDateTime now() override { return time; }

  QDateTime time{QDate(2024, 3, 15), QTime(14, 30, 0)};
};

}  // namespace platform
