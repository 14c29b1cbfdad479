// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeLoginSession.h"

namespace platform {

QString FakeLoginSession::delaySleep() {
  if (!inhibitError.isEmpty()) return inhibitError;
  if (!delaying_) ++inhibitorsTaken;
  delaying_ = true;
  return {};
}

void FakeLoginSession::lock() {
  if (onLock_) onLock_();
}

void FakeLoginSession::prepareForSleep(bool sleeping) {
  if (onSleep_) onSleep_(sleeping);
}

}  // namespace platform
