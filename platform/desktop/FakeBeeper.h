// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The beep, counted.
#include "platform/desktop/Beeper.h"

namespace platform {

class FakeBeeper : public Beeper {
 public:
  void beep() override { ++count; }

  int count = 0;
};

}  // namespace platform
