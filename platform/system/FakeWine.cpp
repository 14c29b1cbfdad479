// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/FakeWine.h"

#include "platform/system/System.h"

namespace platform {

int FakeWineRunner::start(const HostCommand& command, qint64* pid) {
  if (!installed) return kNoAssociation;
  started.push_back(command);
  if (pid) *pid = 0;
  return kStarted;
}

}  // namespace platform
