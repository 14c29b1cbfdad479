// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeMonitors.h"

#include <QGuiApplication>
#include <QScreen>

namespace platform {

FakeMonitors::FakeMonitors() {
  if (QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr) {
    desktopRect = primaryRect = screen->geometry();
  }
}

void FakeMonitors::set(const QRect& desktop, const QRect& primary) {
  desktopRect = desktop;
  primaryRect = primary;
  Q_EMIT changed();
}

}  // namespace platform
