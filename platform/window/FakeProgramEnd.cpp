// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/FakeProgramEnd.h"

#include "platform/Services.h"

namespace platform {

void FakeProgramEnd::end() {
  ++calls;
  services().inputLock->unlock();
}

void FakeProgramEnd::endAfterError() {
  end();
  status = kExitAfterError;
}

}  // namespace platform
