// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holding the keyboard and the pointer for this program.
#include <functional>
#include <memory>

class QWidget;

namespace platform {

// What the lock holds at a moment.
struct InputHeld {
  bool keyboard = false;
  bool pointer = false;

  bool all() const { return keyboard && pointer; }
  bool operator==(const InputHeld&) const = default;
};

// While locked, no other program's window receives a key or a click and
// window-manager keys do nothing, while this program's own windows take input
// as usual; input meant for another program goes to the locking window.
class InputLock {
 public:
  virtual ~InputLock() = default;
  // Locks on the top-level window and keeps trying until the keyboard and
  // the pointer are both held (in the first seconds every few milliseconds,
  // then once a second), and keeps them while wanted.
  // onChange(held) runs whenever what is held changes, and once at once with
  // the first try's result. A platform that cannot lock reports nothing held
  // and does not retry.
  virtual void lock(QWidget* window, std::function<void(InputHeld held)> onChange) = 0;
  // Releases the lock and stops trying; no effect when not wanted.
  virtual void unlock() = 0;
  virtual InputHeld held() const = 0;
  // Locked and not unlocked since, whatever is held.
  virtual bool wanted() const = 0;
  // Both the keyboard and the pointer are held.
  bool locked() const { return held().all(); }
};

// Grabs the keyboard and the pointer through the application's own xcb
// connection. Without one (another platform, such as offscreen) it reports
// nothing held.
std::unique_ptr<InputLock> makeX11InputLock();

}  // namespace platform
