// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeInputLock.h"

#include "platform/FakeScript.h"

namespace platform {

void FakeInputLock::lock(QWidget* target, std::function<void(InputHeld held)> onChange) {
  ++lockCalls;
  wanted_ = true;
  window = nameOf(target);
  onChange_ = std::move(onChange);
  held_ = available;
  if (onChange_) onChange_(held_);
}

void FakeInputLock::unlock() {
  ++unlockCalls;
  wanted_ = false;
  held_ = {};
  onChange_ = nullptr;
}

void FakeInputLock::makeAvailable(InputHeld free) {
  available = free;
  if (!wanted_ || held_ == available) return;
  held_ = available;
  if (onChange_) onChange_(held_);
}

}  // namespace platform
