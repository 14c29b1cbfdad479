// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Dispatch.h"

#include <QString>
#include <exception>

#include "platform/Services.h"

namespace platform {

namespace {

// Reports an error that escaped every handler. Reporting must not throw in
// turn: there is nobody above to catch it.
void report(const QString& what) noexcept {
  try {
    services().beeper->beep();
    services().messageBoxes->show(QStringLiteral("Glimmerby met an error it could not handle:\n") + what,
                                  MB_ICONSTOP, QStringLiteral("Glimmerby"));
  } catch (...) {
  }
}

int runningHandlers = 0;

struct RunningHandler {
  RunningHandler() { ++runningHandlers; }
  ~RunningHandler() { --runningHandlers; }
};

}  // namespace

bool handlerRunning() { return runningHandlers > 0; }

void guarded(const std::function<void()>& handler) {
  RunningHandler running;
  try {
    handler();
  } catch (const std::exception& error) {
    report(QString::fromUtf8(error.what()));
  } catch (...) {
    report(QStringLiteral("an error of unknown kind"));
  }
}

}  // namespace platform
