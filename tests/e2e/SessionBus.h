// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private session bus for one test: its own dbus-daemon, stopped when the
// object goes, so that nothing of the machine's own session is touched.
#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>

namespace e2e {

class SessionBus {
 public:
  SessionBus() = default;
  SessionBus(const SessionBus&) = delete;
  SessionBus& operator=(const SessionBus&) = delete;
  ~SessionBus();

  // false with a reason in error() when the daemon did not come up.
  bool start();
  QString address() const { return address_; }
  QString error() const { return error_; }

  // A connection of the test's own, under a name that tells it apart from
  // the test's other connections; disconnect() takes it off the bus again,
  // and so does the end of the bus, so that a later bus gets a fresh one.
  QDBusConnection connect(const QString& name);
  static void disconnect(const QString& name);
  // True once some connection owns the name, within timeoutMs.
  bool waitForName(const QString& name, int timeoutMs) const;

 private:
  QProcess daemon_;
  QString address_;
  QString error_;
  QStringList names_;
};

}  // namespace e2e
