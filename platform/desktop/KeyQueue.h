// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Queuing a keystroke to whichever window is active when it is handled.
#include <memory>

namespace platform {

class KeyQueue {
 public:
  virtual ~KeyQueue() = default;
  // Queues one Enter keystroke and returns at once. It is delivered after the
  // current handler returns, to whichever window is active then.
  virtual void queueEnter() = 0;
};

// An Enter posted to the application's event loop.
std::unique_ptr<KeyQueue> makePostedKeyQueue();

}  // namespace platform
