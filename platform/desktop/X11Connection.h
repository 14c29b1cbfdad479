// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's own connection to the X server, for the few requests Qt
// does not make itself.
#include <xcb/xcb.h>

#include <QGuiApplication>

#include "platform/desktop/XcbReply.h"

namespace platform {

// Qt's xcb connection, or nullptr on another platform (such as offscreen).
inline xcb_connection_t* x11Connection() {
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

}  // namespace platform
