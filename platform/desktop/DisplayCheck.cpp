// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/DisplayCheck.h"

#include <xcb/xcb.h>

#include <QTextStream>

namespace platform {

QString displayProblem() {
  const QString chosen = qEnvironmentVariable("QT_QPA_PLATFORM");
  if (!chosen.isEmpty() && !chosen.startsWith(QLatin1String("xcb"))) return {};
  const QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) {
    return qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
               ? QStringLiteral("DISPLAY is not set")
               : QStringLiteral("this Wayland session offers none (DISPLAY is not set)");
  }
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool answers = !xcb_connection_has_error(connection);
  xcb_disconnect(connection);
  return answers ? QString() : QStringLiteral("the X server of DISPLAY=%1 does not answer").arg(display);
}

bool hasDisplay(const QString& program) {
  const QString problem = displayProblem();
  // The windows are X windows: under Wayland too they go to its X server.
  if (problem.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
  if (problem.isEmpty()) return true;
  QTextStream(stderr) << program << ": needs an X display: " << problem << Qt::endl;
  return false;
}

}  // namespace platform
