// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The queued Enter, counted.
#include <functional>

#include "platform/desktop/KeyQueue.h"

namespace platform {

class FakeKeyQueue : public KeyQueue {
 public:
  void queueEnter() override;

  int queued = 0;
  std::function<void()> onQueue;  // runs at each queueEnter() when set
};

}  // namespace platform
