// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakePointer.h"

namespace platform {

void FakePointer::set(PointerShape next) {
  shape = next;
  history.push_back(next);
}

}  // namespace platform
