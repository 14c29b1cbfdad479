// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/WindowManagerSession.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

QString xpropOutput(const QStringList& arguments) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), arguments);
  if (!xprop.waitForFinished(kStopTimeoutMs) || xprop.exitCode() != 0) return {};
  return QString::fromUtf8(xprop.readAllStandardOutput());
}

// An EWMH window manager names its check window on the root window. A window
// manager that has ended leaves the name behind, so the window must exist.
bool windowManagerRunning() {
  const QString root = xpropOutput({QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
  const qsizetype at = root.indexOf(QLatin1String("window id # "));
  if (at < 0) return false;
  const QString check = root.mid(at + 12).section(QLatin1Char('\n'), 0, 0).trimmed();
  return xpropOutput({QStringLiteral("-id"), check, QStringLiteral("_NET_WM_NAME")}).contains(QLatin1Char('='));
}

void stop(QProcess& process) {
  if (process.state() == QProcess::NotRunning) return;
  process.terminate();
  if (!process.waitForFinished(kStopTimeoutMs)) {
    process.kill();
    process.waitForFinished(kStopTimeoutMs);
  }
}

}  // namespace

WindowManagerSession::~WindowManagerSession() {
  stop(tint2_);
  stop(openbox_);
}

bool WindowManagerSession::start() {
  if (!startProgram(openbox_, QStringLiteral("openbox"), {QStringLiteral("--sm-disable")})) return false;
  if (!pollUntil(windowManagerRunning, kStartTimeoutMs)) {
    error_ = QStringLiteral("openbox did not take the screen");
    return false;
  }
  if (!startProgram(tint2_, QStringLiteral("tint2"), {})) return false;
  QStringList panels;
  const bool mapped = pollUntil(
      [&] {
        return !(panels = windowsOfClass(QStringLiteral("tint2"))).isEmpty() && geometryOf(panels.first());
      },
      kStartTimeoutMs);
  if (!mapped) {
    error_ = QStringLiteral("the tint2 panel did not come up");
    return false;
  }
  panel_ = *geometryOf(panels.first());
  return true;
}

bool WindowManagerSession::startProgram(QProcess& process, const QString& program, const QStringList& arguments) {
  // Both talk about menus and themes they miss; only their state counts here.
  process.setStandardOutputFile(QProcess::nullDevice());
  process.setStandardErrorFile(QProcess::nullDevice());
  process.start(program, arguments);
  if (process.waitForStarted()) return true;
  error_ = program + QStringLiteral(" could not be started: ") + process.errorString();
  return false;
}

}  // namespace e2e
