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
  void end() override {
    ended_ = true;
    services().inputLock->unlock();
    for (Form* window : registeredForms()) window->destroyWithoutUnload();
    QCoreApplication::exit(0);
    if (QCoreApplication::instance()) {
      QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    }
  }
  bool ended() const override { return ended_; }

 private:
  bool ended_ = false;
};

}  // namespace

std::unique_ptr<ProgramEnd> makeEventLoopEnd() { return std::make_unique<EventLoopEnd>(); }

}  // namespace platform
