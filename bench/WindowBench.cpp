#include "bench/WindowBench.h"

#include <QCoreApplication>
#include <QEvent>

#include "platform/window/Form.h"

namespace bench {

void CloseWindow(platform::Form& window) {
  window.destroyWithoutUnload();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace bench
