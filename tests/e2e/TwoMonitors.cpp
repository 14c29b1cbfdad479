// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/TwoMonitors.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

constexpr int kFirstXephyrDisplay = 190;
constexpr int kStartTimeoutMs = 10000;
// Between the two screens' windows on the Xvfb, so that neither can bleed
// into the other's picture.
constexpr int kGapPx = 16;

QString screenArgument(const QRect& place) {
  return QStringLiteral("%1x%2+%3+%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y());
}

}  // namespace

TwoMonitors::~TwoMonitors() {
  if (!hostDisplay_.isEmpty()) qputenv("DISPLAY", hostDisplay_);
}

// Each screen is a window of its own on the Xvfb; without a window manager
// there they stay where they are put.
bool TwoMonitors::start(QSize monitorSize) {
  size_ = monitorSize;
  onHost_ = {QRect(QPoint(0, 0), monitorSize), QRect(QPoint(monitorSize.width() + kGapPx, 0), monitorSize)};
  const QStringList arguments = {QStringLiteral("-screen"), screenArgument(onHost_[0]), QStringLiteral("-screen"),
                                 screenArgument(onHost_[1]), QStringLiteral("+xinerama"), QStringLiteral("-ac"),
                                 QStringLiteral("-no-host-grab"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                 QStringLiteral("-noreset"), QStringLiteral("-dpi"), QStringLiteral("96")};
  if (!server_.start(QStringLiteral("Xephyr"), arguments, kFirstXephyrDisplay)) {
    error_ = server_.error();
    return false;
  }
  hostDisplay_ = qgetenv("DISPLAY");
  const bool shown = pollUntil([] { return windowsOfClass(QStringLiteral("Xephyr")).size() == 2; }, kStartTimeoutMs);
  qputenv("DISPLAY", display().toUtf8());
  if (!shown) error_ = QStringLiteral("Xephyr did not show its two screens");
  return shown;
}

QRect TwoMonitors::monitor(int index) const { return QRect(QPoint(index * size_.width(), 0), size_); }

QImage TwoMonitors::grabMonitor(int index) const { return grabScreen().copy(onHost_.at(index)); }

}  // namespace e2e
