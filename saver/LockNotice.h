// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice that a run guarded by a password is not locked: another program
// holds the keyboard, the pointer or both. It stands above every window, the
// saver started underneath included, so that an unlocked screen never looks
// locked.
#include "platform/desktop/InputLock.h"
#include "platform/window/Form.h"

namespace glim {

class LockNotice : public platform::Form {
 public:
  LockNotice();

  void formLoad() override;

  // Shows the notice saying what the lock is missing, sized to its text.
  void ShowMissing(platform::InputHeld held);
};

}  // namespace glim
