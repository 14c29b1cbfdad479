// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/Desktop.h"

#include <signal.h>
#include <xcb/xcb.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <cstdlib>

#include "tests/e2e/Framebuffer.h"

namespace e2e {

namespace {

constexpr int kToolTimeoutMs = 10000;

struct ToolResult {
  bool ok = false;  // ran to its end with exit code 0
  QString output;
};

ToolResult runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  ToolResult result;
  if (!process.waitForFinished(kToolTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return result;
  }
  result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
  result.output = QString::fromUtf8(process.readAllStandardOutput());
  return result;
}

QStringList linesOf(const QString& output) { return output.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

// pgrep and xdotool both take extended regular expressions.
QString literalPattern(const QString& text) {
  static const QString metaCharacters = QStringLiteral(".[]{}()\\*+?^$|");
  QString pattern;
  for (const QChar c : text) {
    if (metaCharacters.contains(c)) pattern += QLatin1Char('\\');
    pattern += c;
  }
  return pattern;
}

// xdotool search exits 1 when nothing matches; that is an empty answer here.
QStringList searchWindows(const QStringList& arguments) {
  QString output;
  xdotool(QStringList{QStringLiteral("search")} + arguments, &output);
  return linesOf(output);
}

}  // namespace

bool xdotool(const QStringList& arguments, QString* output) {
  const ToolResult result = runTool(QStringLiteral("xdotool"), arguments);
  if (output) *output = result.output;
  return result.ok;
}

bool typeText(const QString& text) {
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool movePointer(int x, int y) {
  return xdotool({QStringLiteral("mousemove"), QString::number(x), QString::number(y)});
}

bool clickAt(QPoint at) {
  return movePointer(at.x(), at.y()) && xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

bool nudgePointer() {
  static int step = 0;
  ++step;
  return movePointer(200 + (step % 7) * 60, 150 + (step % 5) * 40);
}

QStringList windowsNamed(const QString& name) {
  return searchWindows({QStringLiteral("--name"), QLatin1Char('^') + literalPattern(name) + QLatin1Char('$')});
}

QStringList windowsOfClass(const QString& windowClass) {
  return searchWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--class"),
                        QLatin1Char('^') + literalPattern(windowClass) + QLatin1Char('$')});
}

QStringList visibleWindowsOf(qint64 pid) {
  return searchWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
}

// xwininfo tells where the window's own area begins on the screen; xdotool's
// geometry counts a window manager's frame twice.
std::optional<QRect> geometryOf(const QString& windowId) {
  const ToolResult info = runTool(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
  if (!info.ok) return {};
  const auto value = [&](const char* label) {
    const auto match = QRegularExpression(QStringLiteral("^\\s*%1:\\s*(-?\\d+)$").arg(QLatin1String(label)),
                                          QRegularExpression::MultilineOption)
                           .match(info.output);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
  };
  return QRect(value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"));
}

bool pressReturnIn(const QString& windowId) {
  return xdotool({QStringLiteral("windowfocus"), windowId}) && xdotool({QStringLiteral("key"), QStringLiteral("Return")});
}

QList<qint64> processesMatching(const QString& text) {
  QList<qint64> pids;
  for (const QString& line :
       linesOf(runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), literalPattern(text)}).output))
    pids.append(line.trimmed().toLongLong());
  return pids;
}

QList<qint64> childrenOf(qint64 pid) {
  QFile file(QStringLiteral("/proc/%1/task/%1/children").arg(pid));
  QList<qint64> children;
  if (!file.open(QIODevice::ReadOnly)) return children;
  for (const QByteArray& child : file.readAll().split(' '))
    if (!child.trimmed().isEmpty()) children << child.trimmed().toLongLong();
  return children;
}

bool processRunning(qint64 pid) { return QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)); }

void killProcess(qint64 pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); }

bool keyboardGrabbedElsewhere() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return false;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  xcb_grab_keyboard_reply_t* reply = xcb_grab_keyboard_reply(
      connection, xcb_grab_keyboard(connection, 0, root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr);
  const bool elsewhere = reply && reply->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
  if (reply && reply->status == XCB_GRAB_STATUS_SUCCESS) xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
  xcb_flush(connection);
  std::free(reply);
  return elsewhere;
}

QImage grabScreen() { return readXwd(framebufferFile()); }

}  // namespace e2e
