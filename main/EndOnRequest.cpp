// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/EndOnRequest.h"

#include "platform/Services.h"

namespace glim {

void EndOnRequest() {
  platform::services().starter->endStarted();
  platform::services().programEnd->end();
}

}  // namespace glim
