// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The previous-instance test, answered as set.
#include "platform/desktop/InstanceGuard.h"

namespace platform {

class FakeInstanceGuard : public InstanceGuard {
 public:
  bool previousInstance() override { return previous; }
  void markGuarded() override { markedGuarded = true; }

  bool previous = false;
  bool markedGuarded = false;
};

}  // namespace platform
