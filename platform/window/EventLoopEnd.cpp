// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QTimer>

#include "platform/Services.h"
#include "platform/window/Form.h"
#include "platform/window/ProgramEnd.h"

namespace platform {

namespace {

// Closes every window without its unload handler and leaves the event loop,
// whether it runs already or starts after the current handler.
class EventLoopEnd : public ProgramEnd {
 public:
  void end() override { endWith(0); }
  void endAfterError() override { endWith(kExitAfterError); }
  bool ended() const override { return ended_; }
  int exitStatus() const override { return status_; }

 private:
  void endWith(int status) {
    ended_ = true;
    status_ = status;
    services().inputLock->unlock();
    for (Form* window : registeredForms()) window->destroyWithoutUnload();
    QCoreApplication::exit(status);
    if (QCoreApplication::instance()) {
      QTimer::singleShot(0, QCoreApplication::instance(), [status] { QCoreApplication::exit(status); });
    }
  }

  bool ended_ = false;
  int status_ = 0;
};

}  // namespace

std::unique_ptr<ProgramEnd> makeEventLoopEnd() { return std::make_unique<EventLoopEnd>(); }

}  // namespace platform
