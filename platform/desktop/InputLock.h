#pragma once
// Holding the keyboard and the pointer for this program.
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// While locked, no other program's window receives a key or a click and
// window-manager keys do nothing, while this program's own windows take input
// as usual; input meant for another program goes to the locking window.
class InputLock {
 public:
  virtual ~InputLock() = default;
  // Locks on the top-level window and keeps trying once a second until the
  // lock is had, and keeps it while wanted. onChange(locked) runs whenever
  // the state changes, and once at once with the first try's result. A
  // platform that cannot lock reports false and does not retry.
  virtual void lock(QWidget* window, std::function<void(bool locked)> onChange) = 0;
  // Releases the lock and stops trying; no effect when not wanted.
  virtual void unlock() = 0;
  virtual bool locked() const = 0;
};

// Grabs the keyboard and the pointer through the application's own xcb
// connection. Without one (another platform, such as offscreen) it reports
// "not locked".
std::unique_ptr<InputLock> makeX11InputLock();

}  // namespace platform
