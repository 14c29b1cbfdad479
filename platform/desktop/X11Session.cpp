// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/X11Session.h"

#include <xcb/xcb.h>

#include <utility>

namespace platform {

QString x11SessionProblem() {
  if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland") ||
      !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    return QStringLiteral("this is a Wayland session, and glimmerby-idle needs an X session: under Wayland the X "
                          "server sees neither the idle time nor the input of the other programs");
  if (x11DisplayName().isEmpty())
    return QStringLiteral("needs an X display: DISPLAY is not set");
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = !xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  if (!answers) return QStringLiteral("needs an X display: the X server of DISPLAY=%1 does not answer").arg(x11DisplayName());
  return {};
}

QString x11DisplayName() { return qEnvironmentVariable("DISPLAY"); }

namespace {

std::function<void()>& serverGone() {
  static std::function<void()> handler;
  return handler;
}

}  // namespace

void whenX11ServerGoes(std::function<void()> handler) { serverGone() = std::move(handler); }

// Each connection breaks on its own; the handler hears of the first.
void x11ServerWent() {
  if (const std::function<void()> handler = std::exchange(serverGone(), nullptr)) handler();
}

}  // namespace platform
