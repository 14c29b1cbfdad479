// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen's mouse pointer shape.
#include <memory>

namespace platform {

enum class PointerShape { Default, Hourglass };

class ScreenPointer {
 public:
  virtual ~ScreenPointer() = default;
  // Sets the screen's mouse pointer: one state, not a stack.
  virtual void set(PointerShape shape) = 0;
  virtual PointerShape current() const = 0;
};

// The application's override cursor, one at most.
std::unique_ptr<ScreenPointer> makeDesktopPointer();

}  // namespace platform
