#include "platform/desktop/FakeKeyQueue.h"

namespace platform {

void FakeKeyQueue::queueEnter() {
  ++queued;
  if (onQueue) onQueue();
}

}  // namespace platform
