#include "tests/e2e/WindowManagerSession.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

// Openbox names itself on the root window once it manages the screen. The
// name of an openbox that ran before stays there after it ended, so only
// this one's own process id counts.
bool openboxRunning(qint64 pid) {
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_OPENBOX_PID")});
  if (!xprop.waitForFinished(kStopTimeoutMs)) return false;
  return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed().endsWith(QLatin1String(" = ") + QString::number(pid));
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
  if (!pollUntil([this] { return openboxRunning(openbox_.processId()); }, kStartTimeoutMs)) {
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
