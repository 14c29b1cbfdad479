// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/IdleWatch.h"

#include <signal.h>

#include <QFile>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;

void writeFile(const QString& path, const QByteArray& text) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(text);
}

}  // namespace

IdleWatch::~IdleWatch() { stop(); }

void IdleWatch::stop() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.terminate();
  if (!process_.waitForFinished(kStopTimeoutMs)) {
    process_.kill();
    process_.waitForFinished(kStopTimeoutMs);
  }
}

void IdleWatch::kill() {
  if (process_.state() == QProcess::NotRunning) return;
  process_.kill();
  process_.waitForFinished(kStopTimeoutMs);
}

void IdleWatch::writeSettings(bool active, int timeoutSeconds) const {
  writeFile(drive_.root() + QStringLiteral("/WINDOWS/WIN.INI"),
            QStringLiteral("[Windows]\r\nScreenSaveActive=%1\r\nScreenSaveTimeOut=%2\r\n")
                .arg(active ? 1 : 0)
                .arg(timeoutSeconds)
                .toUtf8());
  writeFile(drive_.root() + QStringLiteral("/WINDOWS/system.ini"), "[boot]\r\nScrnSave.EXE=C:\\WINDOWS\\GLIMRBY.SCR\r\n");
}

bool IdleWatch::start() {
  process_.setProcessEnvironment(environment());
  process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  process_.start(binary(QStringLiteral("glimmerby-idle")), {});
  return process_.waitForStarted() && bus_.waitForName(kSaverService, kStartTimeoutMs);
}

bool IdleWatch::startQuiet() {
  process_.setProcessEnvironment(environment());
  process_.setProcessChannelMode(QProcess::ForwardedOutputChannel);
  process_.start(binary(QStringLiteral("glimmerby-idle")), {});
  return process_.waitForStarted() && pollUntil(
                                          [this] {
                                            const QString said = log();
                                            return said.contains(QStringLiteral("this copy waits until it is")) ||
                                                   said.contains(QStringLiteral("Glimmerby does not run beside it"));
                                          },
                                          kStartTimeoutMs);
}

bool IdleWatch::said(const QString& text, int timeoutMs) {
  return pollUntil([&] { return log().contains(text); }, timeoutMs);
}

void IdleWatch::freeze(bool frozen) {
  if (process_.state() != QProcess::NotRunning)
    ::kill(static_cast<pid_t>(process_.processId()), frozen ? SIGSTOP : SIGCONT);
}

QString IdleWatch::log() {
  log_ += QString::fromUtf8(process_.readAllStandardError());
  return log_;
}

IdleCommand IdleWatch::run(const QStringList& arguments) const {
  QProcess command;
  command.setProcessEnvironment(environment());
  command.start(binary(QStringLiteral("glimmerby-idle")), arguments);
  IdleCommand result;
  if (!command.waitForFinished(kStartTimeoutMs)) {
    command.kill();
    command.waitForFinished();
    return result;
  }
  result.exitCode = command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
  result.output = QString::fromUtf8(command.readAllStandardOutput());
  result.errors = QString::fromUtf8(command.readAllStandardError());
  return result;
}

QList<qint64> IdleWatch::runs() const { return processesMatching(drive_.root() + QStringLiteral("/WINDOWS/GLIMRBY.SCR")); }

QDBusMessage IdleWatch::call(QDBusConnection connection, const QString& method, const QVariantList& arguments,
                             const QString& path) {
  QDBusMessage message = QDBusMessage::createMethodCall(kSaverService, path, kSaverService, method);
  message.setArguments(arguments);
  return connection.call(message);
}

QProcessEnvironment IdleWatch::environment() const {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("GLIMMERBY_ROOT"), drive_.root());
  insertHome(environment, drive_.home());
  environment.insert(QStringLiteral("DISPLAY"), qEnvironmentVariable("DISPLAY"));
  environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus_.address());
  environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
  environment.remove(QStringLiteral("XDG_SESSION_TYPE"));
  // Never the machine's own logind.
  environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"),
                     QStringLiteral("unix:path=") + drive_.root() + QStringLiteral("/no-system-bus"));
  environment.insert(variables_);
  return environment;
}

}  // namespace e2e
