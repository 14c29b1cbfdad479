// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An input lock that holds what is available.
#include <QString>
#include <functional>

#include "platform/desktop/InputLock.h"

namespace platform {

// makeAvailable() plays the retry that finds the keyboard or the pointer free
// later, or another program taking them.
class FakeInputLock : public InputLock {
 public:
  void lock(QWidget* window, std::function<void(InputHeld held)> onChange) override;
  void unlock() override;
  InputHeld held() const override { return held_; }
  bool wanted() const override { return wanted_; }

  // Sets what is free; while the lock is wanted, what is held follows and the
  // change is reported as the real retry would report it.
  void makeAvailable(InputHeld free);

  InputHeld available{true, true};
  QString window;  // objectName of the last window locked on
  int lockCalls = 0;
  int unlockCalls = 0;

 private:
  InputHeld held_;
  bool wanted_ = false;
  std::function<void(InputHeld)> onChange_;
};

}  // namespace platform
