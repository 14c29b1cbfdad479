// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// systemd-logind as python3-dbusmock's template plays it, on a private
// system bus of the test's own, with one session: what the idle watcher
// talks to when it locks the session and when the machine sleeps.
#include <QDBusConnection>
#include <QProcess>
#include <QString>

#include "tests/e2e/SessionBus.h"

namespace e2e {

inline const QString kLogindSessionId = QStringLiteral("c1");

class LogindMock {
 public:
  LogindMock() = default;
  LogindMock(const LogindMock&) = delete;
  LogindMock& operator=(const LogindMock&) = delete;
  ~LogindMock();

  // Starts the bus and the mock, and adds the session, the user's graphical
  // one; false with a reason
  // in error() otherwise.
  bool start();
  // For DBUS_SYSTEM_BUS_ADDRESS.
  QString address() const { return bus_.address(); }
  QString error() const { return error_; }

  // "loginctl lock-session": the session's Lock signal.
  bool lockSession();
  // The manager's PrepareForSleep signal.
  bool prepareForSleep(bool sleeping);
  // The sleep inhibitors held now ("delay" ones, by Glimmerby).
  int sleepDelays();
  bool lockedHint();

 private:
  QDBusConnection connection();
  bool makeUsersDisplay();

  SessionBus bus_;
  QProcess mock_;
  QString error_;
};

}  // namespace e2e
