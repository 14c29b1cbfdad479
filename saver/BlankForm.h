#pragma once
// The blank screen that covers the whole screen while the saver runs, and
// passes any mouse or key activity on to the input watch. While a password
// guards quitting it also holds the input lock, and says so when it cannot.
#include "platform/window/Form.h"

namespace glim {

class BlankForm : public platform::Form {
 public:
  BlankForm();

  void formLoad() override;
  void formUnload() override;
  void keyDown(QKeyEvent* event) override;
  void mouseDown(int x, int y) override;
  void mouseMove(int x, int y) override;

 private:
  void ShowLockState(bool locked);
};

}  // namespace glim
