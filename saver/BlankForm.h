// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The blank screen that covers the whole desktop while the saver runs, and
// passes any mouse or key activity on to the input watch. From its load to
// its unload it holds the keyboard and the pointer, so that while any window
// of the run is up no other program's window takes input; while a password
// guards quitting and the lock is not had, its notice says so.
#include "platform/desktop/InputLock.h"
#include "platform/window/Form.h"
#include "saver/LockNotice.h"

namespace glim {

class BlankForm : public platform::Form {
 public:
  BlankForm();

  void formLoad() override;
  void formUnload() override;
  void keyDown(QKeyEvent* event) override;
  void mouseDown(int x, int y) override;
  void mouseMove(int x, int y) override;

  LockNotice Notice;

 private:
  void ShowLockState(platform::InputHeld held);
};

}  // namespace glim
