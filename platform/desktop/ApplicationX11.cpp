#include "platform/desktop/ApplicationX11.h"

#include <QGuiApplication>

namespace platform {

xcb_connection_t* applicationX11Connection() {
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace platform
