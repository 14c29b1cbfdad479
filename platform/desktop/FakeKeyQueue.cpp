// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeKeyQueue.h"

namespace platform {

void FakeKeyQueue::queueEnter() {
  ++queued;
  if (onQueue) onQueue();
}

}  // namespace platform
