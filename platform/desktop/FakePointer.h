// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointer shape, recorded.
#include <vector>

#include "platform/desktop/ScreenPointer.h"

namespace platform {

class FakePointer : public ScreenPointer {
 public:
  void set(PointerShape shape) override;
  PointerShape current() const override { return shape; }

  PointerShape shape = PointerShape::Default;
  std::vector<PointerShape> history;  // every set(), in order
};

}  // namespace platform
