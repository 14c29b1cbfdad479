// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/ResizableMonitor.h"

#include <QProcess>
#include <QProcessEnvironment>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

constexpr int kFirstXephyrDisplay = 210;
constexpr int kTimeoutMs = 10000;

}  // namespace

ResizableMonitor::~ResizableMonitor() {
  if (!hostDisplay_.isEmpty()) qputenv("DISPLAY", hostDisplay_);
}

bool ResizableMonitor::start(QSize size) {
  size_ = size;
  const QStringList arguments = {QStringLiteral("-screen"),
                                 QStringLiteral("%1x%2+0+0").arg(size.width()).arg(size.height()),
                                 QStringLiteral("-resizeable"), QStringLiteral("-ac"), QStringLiteral("-no-host-grab"),
                                 QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset"),
                                 QStringLiteral("-dpi"), QStringLiteral("96")};
  if (!server_.start(QStringLiteral("Xephyr"), arguments, kFirstXephyrDisplay)) {
    error_ = server_.error();
    return false;
  }
  QStringList windows;
  const bool shown = pollUntil([&] { return !(windows = windowsOfClass(QStringLiteral("Xephyr"))).isEmpty(); },
                               kTimeoutMs);
  if (!shown) {
    error_ = QStringLiteral("Xephyr did not show its screen");
    return false;
  }
  hostWindow_ = windows.first();
  hostDisplay_ = qgetenv("DISPLAY");
  qputenv("DISPLAY", server_.display().toUtf8());
  return true;
}

bool ResizableMonitor::resize(QSize size) {
  QProcess tool;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(hostDisplay_));
  tool.setProcessEnvironment(environment);
  tool.start(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), hostWindow_, QString::number(size.width()),
                                         QString::number(size.height())});
  if (!tool.waitForFinished(kTimeoutMs) || tool.exitCode() != 0) return false;
  size_ = size;
  return true;
}

QImage ResizableMonitor::grab() const { return grabScreen().copy(QRect(QPoint(0, 0), size_)); }

}  // namespace e2e
