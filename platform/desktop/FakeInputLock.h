#pragma once
// An input lock that is had when available.
#include <QString>
#include <functional>

#include "platform/desktop/InputLock.h"

namespace platform {

// makeAvailable() plays the retry that finds the lock free later, or another
// program taking it.
class FakeInputLock : public InputLock {
 public:
  void lock(QWidget* window, std::function<void(bool locked)> onChange) override;
  void unlock() override;
  bool locked() const override { return locked_; }

  // Sets availability; while the lock is wanted, the state follows and the
  // change is reported as the real retry would report it.
  void makeAvailable(bool free);

  bool available = true;
  bool wanted = false;
  QString window;  // objectName of the last window locked on
  int lockCalls = 0;
  int unlockCalls = 0;

 private:
  bool locked_ = false;
  std::function<void(bool)> onChange_;
};

}  // namespace platform
