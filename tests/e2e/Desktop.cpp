#include "tests/e2e/Desktop.h"

#include <signal.h>

#include <QGuiApplication>
#include <QPixmap>
#include <QProcess>
#include <QScreen>

namespace e2e {

namespace {

constexpr int kToolTimeoutMs = 10000;

struct ToolResult {
  bool ok = false;  // ran to its end with exit code 0
  QStringList lines;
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
  result.lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  return result;
}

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
  return runTool(QStringLiteral("xdotool"), QStringList{QStringLiteral("search")} + arguments).lines;
}

}  // namespace

bool movePointer(int x, int y) {
  return runTool(QStringLiteral("xdotool"),
                 {QStringLiteral("mousemove"), QString::number(x), QString::number(y)})
      .ok;
}

bool nudgePointer() {
  static int step = 0;
  ++step;
  return movePointer(200 + (step % 7) * 60, 150 + (step % 5) * 40);
}

QStringList windowsNamed(const QString& name) {
  return searchWindows({QStringLiteral("--name"), QLatin1Char('^') + literalPattern(name) + QLatin1Char('$')});
}

QStringList visibleWindowsOf(qint64 pid) {
  return searchWindows({QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), QString::number(pid)});
}

bool pressReturnIn(const QString& windowId) {
  return runTool(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), windowId}).ok &&
         runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("Return")}).ok;
}

QList<qint64> processesMatching(const QString& text) {
  QList<qint64> pids;
  for (const QString& line :
       runTool(QStringLiteral("pgrep"), {QStringLiteral("-f"), literalPattern(text)}).lines)
    pids.append(line.trimmed().toLongLong());
  return pids;
}

void killProcess(qint64 pid) { ::kill(static_cast<pid_t>(pid), SIGKILL); }

QImage grabScreen() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace e2e
