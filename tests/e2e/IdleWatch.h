// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// glimmerby-idle as the session starts it, on the test's drive, display and
// private bus, with short time-outs written into the drive's WIN.INI.
#include <QDBusConnection>
#include <QDBusMessage>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/e2e/SaverDrive.h"
#include "tests/e2e/SessionBus.h"

namespace e2e {

inline const QString kSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

// What a run of the program to its end printed.
struct IdleCommand {
  int exitCode = -1;
  QString output;
  QString errors;
};

class IdleWatch {
 public:
  IdleWatch(const SaverDrive& drive, const SessionBus& bus) : drive_(drive), bus_(bus) {}
  IdleWatch(const IdleWatch&) = delete;
  IdleWatch& operator=(const IdleWatch&) = delete;
  ~IdleWatch();

  // Writes WIN.INI [Windows] ScreenSaveActive and ScreenSaveTimeOut and
  // system.ini [boot] ScrnSave.EXE (the drive's own module).
  void writeSettings(bool active, int timeoutSeconds) const;
  // A variable of the watcher's environment, for its next start and its
  // commands. It sees no system bus unless DBUS_SYSTEM_BUS_ADDRESS is set so.
  void setVariable(const QString& name, const QString& value) { variables_.insert(name, value); }
  // Starts the watcher and waits until it serves the bus.
  bool start();
  // Starts it and waits until it has said that it does not serve the
  // session (Glimmerby is not the system's saver, or another saver has it).
  bool startQuiet();
  // Waits until it has said what contains text.
  bool said(const QString& text, int timeoutMs = 10000);
  // Ends it, before the runs it would start again are ended.
  void stop();
  // Kills it with SIGKILL, as a crash would end it: it does nothing more.
  void kill();
  // Stops it where it stands, or lets it go on: a watcher that hears late
  // of what happens.
  void freeze(bool frozen);
  qint64 pid() const { return process_.processId(); }
  // What it has said on standard error so far.
  QString log();
  // Runs glimmerby-idle with these arguments to its end.
  IdleCommand run(const QStringList& arguments) const;

  // The module's runs on the drive, by process id.
  QList<qint64> runs() const;
  // A call to org.freedesktop.ScreenSaver on one of its paths.
  static QDBusMessage call(QDBusConnection connection, const QString& method, const QVariantList& arguments = {},
                           const QString& path = QStringLiteral("/org/freedesktop/ScreenSaver"));

  // The session's environment that it runs in, for the other programs of
  // the test's session.
  QProcessEnvironment environment() const;

 private:

  const SaverDrive& drive_;
  const SessionBus& bus_;
  QProcess process_;
  QString log_;
  QProcessEnvironment variables_;
};

}  // namespace e2e
