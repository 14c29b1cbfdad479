#include "platform/desktop/FakeInputLock.h"

#include "platform/FakeScript.h"

namespace platform {

void FakeInputLock::lock(QWidget* target, std::function<void(bool locked)> onChange) {
  ++lockCalls;
  wanted = true;
  window = nameOf(target);
  onChange_ = std::move(onChange);
  locked_ = available;
  if (onChange_) onChange_(locked_);
}

void FakeInputLock::unlock() {
  ++unlockCalls;
  wanted = false;
  locked_ = false;
  onChange_ = nullptr;
}

void FakeInputLock::makeAvailable(bool free) {
  available = free;
  if (!wanted || locked_ == available) return;
  locked_ = available;
  if (onChange_) onChange_(locked_);
}

}  // namespace platform
