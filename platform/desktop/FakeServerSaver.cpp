// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeServerSaver.h"

#include <algorithm>

namespace platform {

bool FakeServerSaver::take(int timeoutSeconds) {
  calls << QStringLiteral("take");
  before_ = serverTimeout;
  serverTimeout = std::clamp(timeoutSeconds, 1, kLongestServerTimeoutSeconds);
  taken_ = true;
  return true;
}

void FakeServerSaver::setTimeout(int timeoutSeconds) {
  if (taken_) serverTimeout = std::clamp(timeoutSeconds, 1, kLongestServerTimeoutSeconds);
}

void FakeServerSaver::giveBack() {
  if (!taken_) return;
  calls << QStringLiteral("giveBack");
  powerOn();
  serverTimeout = before_;
  taken_ = false;
}

bool FakeServerSaver::powerOff() {
  calls << QStringLiteral("powerOff");
  if (!dpms || !dpmsEnabled) return false;
  poweredOff = true;
  return true;
}

void FakeServerSaver::powerOn() {
  if (!poweredOff) return;
  calls << QStringLiteral("powerOn");
  poweredOff = false;
}

void FakeServerSaver::send(ServerSaverEvent event) {
  if (event == ServerSaverEvent::TimedOut || event == ServerSaverEvent::Activated) saverOn = true;
  if (event == ServerSaverEvent::Reset) saverOn = false;
  if (taken_ && handler_) handler_(event);
}

}  // namespace platform
