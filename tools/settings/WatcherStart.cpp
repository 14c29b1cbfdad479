// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/WatcherStart.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QTextStream>
#include <memory>
#include <optional>

#include "platform/desktop/DisplaySelections.h"
#include "platform/desktop/InstanceGuard.h"
#include "platform/system/Drive.h"
#include "tools/firstuse/FirstUse.h"

namespace settings {

namespace {

constexpr int kSystemctlTimeoutMs = 10000;
constexpr int kUnitStartMs = 3000;
constexpr int kPollMs = 100;
const QString kWatcher = QStringLiteral("glimmerby-idle");
const QString kUnit = QStringLiteral("glimmerby-idle.service");

// What "systemctl --user ARGUMENTS" printed, when it ran to a good end.
std::optional<QString> systemctl(const QStringList& arguments) {
  QProcess process;
  process.start(QStringLiteral("systemctl"), QStringList{QStringLiteral("--user")} + arguments);
  if (!process.waitForFinished(kSystemctlTimeoutMs)) {
    process.kill();
    process.waitForFinished();
    return std::nullopt;
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return std::nullopt;
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// The user's service manager runs and gives its programs this display, so
// that the unit's watcher watches the session these settings run in.
bool managerServesThisDisplay() {
  const QString display = qEnvironmentVariable("DISPLAY");
  if (display.isEmpty()) return false;
  const std::optional<QString> environment = systemctl({QStringLiteral("show-environment")});
  return environment && environment->split(QLatin1Char('\n')).contains(QStringLiteral("DISPLAY=") + display);
}

void say(const QString& problem) {
  QTextStream(stderr) << "glimmerby-settings: " << problem
                      << "; the screen saver does not start by itself until the next login" << Qt::endl;
}

void startDetached() {
  const QString watcher = firstuse::findProgram(kWatcher);
  if (watcher.isEmpty()) {
    say(kWatcher + QStringLiteral(" cannot be found"));
    return;
  }
  if (!QProcess::startDetached(watcher, {QStringLiteral("--root"), platform::driveRoot()}))
    say(watcher + QStringLiteral(" could not be started"));
}

// A watcher owns its selection on this display as long as it lives.
bool watcherRuns() {
  QString error;
  const std::unique_ptr<platform::DisplaySelections> selections = platform::makeX11DisplaySelections(&error);
  return selections && selections->watch(QString::fromLatin1(platform::kWatcherSelection), [](bool) {});
}

// A unit whose program is gone (one written from a build tree since
// removed) is skipped by its condition, and "start" still succeeds.
bool watcherCameUp() {
  QDeadlineTimer deadline(kUnitStartMs);
  while (!deadline.hasExpired()) {
    if (watcherRuns()) return true;
    QThread::msleep(kPollMs);
  }
  return false;
}

}  // namespace

void startIdleWatcher() {
  if (watcherRuns()) return;
  if (managerServesThisDisplay() && systemctl({QStringLiteral("start"), kUnit}) && watcherCameUp()) return;
  startDetached();
}

}  // namespace settings
