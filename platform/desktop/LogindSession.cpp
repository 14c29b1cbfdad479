// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QDBusVariant>
#include <QObject>
#include <optional>

#include "platform/desktop/LoginSession.h"

namespace platform {

namespace {

// Ties this program to its login session over the system bus. makeLogindSession first finds the
// session's object path, by environment, process or user, and only then builds a LogindSession on
// it. The constructor subscribes to the bus signals, which go through LogindSignals to whichever
// handlers have been set. Calls in the other direction take or drop the sleep inhibitor and set
// the locked hint; the inhibitor lasts as long as its descriptor is kept.
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");

// The bus delivers signals to a slot of a QObject; this one hands them on.
class LogindSignals : public QObject {
  Q_OBJECT

 public:
  std::function<void()> lock;
  std::function<void(bool)> prepareForSleep;

 public Q_SLOTS:
  void Lock() {
    // The subscription is made before a handler can be set, so a signal may find none; calling an
    // empty std::function would throw.
    if (lock) lock();
  }
  void PrepareForSleep(bool start) {
    if (prepareForSleep) prepareForSleep(start);
  }
};

class LogindSession : public LoginSession {
 public:
  // Lock is taken from this one session's object, so other sessions' locks do not arrive here,
  // while PrepareForSleep comes from the manager and concerns the whole machine. The SLOT texts
  // are matched by name and signature at run time: renaming a slot breaks the connection without a
  // compile error.
  LogindSession(QDBusConnection bus, QString sessionPath) : bus_(std::move(bus)), sessionPath_(std::move(sessionPath)) {
    bus_.connect(kLogind, sessionPath_, kSession, QStringLiteral("Lock"), &signals_, SLOT(Lock()));
    bus_.connect(kLogind, kManagerPath, kManager, QStringLiteral("PrepareForSleep"), &signals_,
                 SLOT(PrepareForSleep(bool)));
  }

  void onLock(std::function<void()> handler) override { signals_.lock = std::move(handler); }
  void onPrepareForSleep(std::function<void(bool)> handler) override {
    signals_.prepareForSleep = std::move(handler);
  }

  QString delaySleep() override {
    // A repeated call keeps the inhibitor already held, and the empty string means success. After
    // allowSleep() the next sleep is delayed only if this is called again.
    if (inhibitor_.isValid()) return {};
    QDBusInterface manager(kLogind, kManagerPath, kManager, bus_);
    const QDBusReply<QDBusUnixFileDescriptor> reply =
        manager.call(QStringLiteral("Inhibit"), QStringLiteral("sleep"), QStringLiteral("Glimmerby"),
                     QStringLiteral("The screen is locked before the machine sleeps"), QStringLiteral("delay"));
    if (!reply.isValid()) return reply.error().message();
    inhibitor_ = reply.value();
    return {};
  }

  // The inhibitor ends when its descriptor closes: the copy Qt keeps too.
  void allowSleep() override { inhibitor_ = QDBusUnixFileDescriptor(); }
  bool delayingSleep() const override { return inhibitor_.isValid(); }

  void setLockedHint(bool locked) override {
    QDBusInterface session(kLogind, sessionPath_, kSession, bus_);
    // Sent without waiting for the answer, so a refusal is not reported to the caller.
    session.asyncCall(QStringLiteral("SetLockedHint"), locked);
  }

 private:
  QDBusConnection bus_;
  QString sessionPath_;
  LogindSignals signals_;
  QDBusUnixFileDescriptor inhibitor_;
};

// This user's object, looked for in the list, where every logind has it.
std::optional<QString> userPath(QDBusInterface& manager, QString* error) {
  const QDBusMessage reply = manager.call(QStringLiteral("ListUsers"));
  if (reply.type() == QDBusMessage::ErrorMessage) {
    *error = reply.errorMessage();
    return std::nullopt;
  }
  // The answer is one array of structures, each with user id, name and object path; the reads
  // below must keep that order and those types.
  const QDBusArgument users = reply.arguments().value(0).value<QDBusArgument>();
  std::optional<QString> found;
  users.beginArray();
  while (!users.atEnd()) {
    uint uid = 0;
    QString name;
    QDBusObjectPath path;
    users.beginStructure();
    users >> uid >> name >> path;
    users.endStructure();
    // The walk goes on to the end after a match, so that endArray() closes an array read in full.
    if (uid == ::getuid()) found = path.path();
  }
  users.endArray();
  if (!found) *error = QStringLiteral("logind knows no such user");
  return found;
}

// The user's graphical session, as logind tells it: a program that
// systemd's user manager started belongs to no session of its own.
std::optional<QString> userDisplaySession(QDBusConnection& bus, QDBusInterface& manager, QString* error) {
  const std::optional<QString> user = userPath(manager, error);
  if (!user) return std::nullopt;
  QDBusInterface properties(kLogind, *user, QStringLiteral("org.freedesktop.DBus.Properties"), bus);
  const QDBusReply<QDBusVariant> display =
      properties.call(QStringLiteral("Get"), QStringLiteral("org.freedesktop.login1.User"), QStringLiteral("Display"));
  QString id;
  QDBusObjectPath path;
  // A failed call leaves id empty and so ends in the same error as a user without a graphical
  // session.
  if (display.isValid()) {
    const QDBusArgument session = display.value().variant().value<QDBusArgument>();
    session.beginStructure();
    session >> id >> path;
    session.endStructure();
  }
  if (id.isEmpty()) {
    *error = QStringLiteral("the user has no graphical session");
    return std::nullopt;
  }
  return path.path();
}

// XDG_SESSION_ID names the session; else the one of this process, else the
// user's graphical one.
std::optional<QString> findSession(QDBusConnection& bus, QString* error) {
  QDBusInterface manager(kLogind, kManagerPath, kManager, bus);
  const QString id = qEnvironmentVariable("XDG_SESSION_ID");
  // The two calls differ in what a failure means. With XDG_SESSION_ID set to an id logind does not
  // know, the search ends with logind's error; with it unset or empty, a process outside any
  // session goes on to the user's graphical session.
  const QDBusReply<QDBusObjectPath> session =
      id.isEmpty() ? manager.call(QStringLiteral("GetSessionByPID"), static_cast<uint>(::getpid()))
                   : manager.call(QStringLiteral("GetSession"), id);
  if (session.isValid()) return session.value().path();
  if (!id.isEmpty()) {
    *error = session.error().message();
    return std::nullopt;
  }
  return userDisplaySession(bus, manager, error);
}

}  // namespace

std::unique_ptr<LoginSession> makeLogindSession(QString* error) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    if (error) *error = QStringLiteral("no system bus: ") + bus.lastError().message();
    return nullptr;
  }
  // The search writes its reason without checking the pointer, so it gets a local string and the
  // caller may still pass nullptr.
  QString why;
  const std::optional<QString> session = findSession(bus, &why);
  if (!session) {
    if (error) *error = QStringLiteral("systemd-logind knows no session of this program: ") + why;
    return nullptr;
  }
  return std::make_unique<LogindSession>(bus, *session);
}

}  // namespace platform

#include "LogindSession.moc"
