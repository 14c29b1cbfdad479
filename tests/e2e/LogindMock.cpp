// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/LogindMock.h"

#include <unistd.h>

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>

#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

// Runs dbusmock's logind template on a private bus and drives it over D-Bus through one named
// connection. start() has to succeed first: it brings up the bus, then the mock process, then the
// session, then the user's Display, each step resting on the one before. After that, lockSession()
// and prepareForSleep() make the mock act, while sleepDelays() and lockedHint() read its state
// back. The calls block until answered; start() and makeUsersDisplay() put a reason in error_, the
// others tell of failure only by their return value.
constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
const QString kLogind = QStringLiteral("org.freedesktop.login1");
const QString kManagerPath = QStringLiteral("/org/freedesktop/login1");
const QString kManager = QStringLiteral("org.freedesktop.login1.Manager");
const QString kSession = QStringLiteral("org.freedesktop.login1.Session");
const QString kMock = QStringLiteral("org.freedesktop.DBus.Mock");
// Qt keeps connections by name for the whole process, so one mock has to be gone before another
// can reach its own bus under this name.
const QString kConnectionName = QStringLiteral("e2e-logind");

QString sessionPath() { return kManagerPath + QStringLiteral("/session/") + kLogindSessionId; }

}  // namespace

LogindMock::~LogindMock() {
  // Drops the name from Qt's table, so that a later mock connects afresh. The process is ended
  // here, in the body, while bus_ still exists.
  QDBusConnection::disconnectFromBus(kConnectionName);
  if (mock_.state() == QProcess::NotRunning) return;
  mock_.terminate();
  if (!mock_.waitForFinished(kStopTimeoutMs)) {
    mock_.kill();
    mock_.waitForFinished(kStopTimeoutMs);
  }
}

// Connects on the first call; later calls get the same connection back by its name and the address
// is ignored. So bus_ must be running before the first call.
QDBusConnection LogindMock::connection() { return QDBusConnection::connectToBus(bus_.address(), kConnectionName); }

bool LogindMock::start() {
  if (!bus_.start()) {
    error_ = bus_.error();
    return false;
  }
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  // The template claims its name on the system bus, and this variable points it to the private
  // one. Only the child's environment changes, not the test's.
  environment.insert(QStringLiteral("DBUS_SYSTEM_BUS_ADDRESS"), bus_.address());
  mock_.setProcessEnvironment(environment);
  mock_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  mock_.setStandardOutputFile(QProcess::nullDevice());
  // Debian's python3-dbusmock lives beside the system's own interpreter.
  mock_.start(QStringLiteral("/usr/bin/python3"),
              {QStringLiteral("-m"), QStringLiteral("dbusmock"), QStringLiteral("--template"), QStringLiteral("logind")});
  QDBusConnection bus = connection();
  // A started interpreter has not yet claimed its name, and AddSession would fail until it has.
  // interface() is null while the connection is down, hence the check before its use.
  if (!mock_.waitForStarted() ||
      !pollUntil([&] { return bus.interface() && bus.interface()->isServiceRegistered(kLogind).value(); },
                 kStartTimeoutMs, 50)) {
    error_ = QStringLiteral("python3 -m dbusmock --template logind did not come up on the private system bus");
    return false;
  }
  QDBusMessage add = QDBusMessage::createMethodCall(kLogind, kManagerPath, kMock, QStringLiteral("AddSession"));
  // D-Bus matches arguments by type, so the uid goes as an unsigned int. It is the test's own uid,
  // the one makeUsersDisplay() builds the user's path from.
  add << kLogindSessionId << QStringLiteral("seat0") << static_cast<uint>(::getuid()) << QStringLiteral("e2e")
      << true;
  const QDBusMessage added = bus.call(add);
  if (added.type() == QDBusMessage::ErrorMessage) {
    error_ = QStringLiteral("the mock took no session: ") + added.errorMessage();
    return false;
  }
  return makeUsersDisplay();
}

// As logind does for a graphical session: the user's Display names it.
bool LogindMock::makeUsersDisplay() {
  QDBusArgument display;
  display.beginStructure();
  display << kLogindSessionId << QDBusObjectPath(sessionPath());
  display.endStructure();
  QDBusMessage set = QDBusMessage::createMethodCall(
      kLogind, kManagerPath + QStringLiteral("/user/%1").arg(::getuid()), QStringLiteral("org.freedesktop.DBus.Properties"),
      QStringLiteral("Set"));
  // Set takes its value as a variant, hence the QDBusVariant around the structure; the bare
  // structure would give the call another signature.
  set << QStringLiteral("org.freedesktop.login1.User") << QStringLiteral("Display")
      << QVariant::fromValue(QDBusVariant(QVariant::fromValue(display)));
  const QDBusMessage reply = connection().call(set);
  if (reply.type() == QDBusMessage::ErrorMessage) error_ = QStringLiteral("the mock took no Display: ") + reply.errorMessage();
  return reply.type() != QDBusMessage::ErrorMessage;
}

bool LogindMock::lockSession() {
  const QDBusMessage call = QDBusMessage::createMethodCall(kLogind, sessionPath(), kSession, QStringLiteral("Lock"));
  return connection().call(call).type() == QDBusMessage::ReplyMessage;
}

bool LogindMock::prepareForSleep(bool sleeping) {
  QDBusMessage sent = QDBusMessage::createMethodCall(kLogind, kManagerPath, kMock, QStringLiteral("EmitSignal"));
  // EmitSignal wants the interface, the name, the signature and an array of variants: "b"
  // announces the single bool in the list.
  sent << kManager << QStringLiteral("PrepareForSleep") << QStringLiteral("b")
       << QVariant::fromValue(QVariantList{QVariant::fromValue(QDBusVariant(sleeping))});
  return connection().call(sent).type() == QDBusMessage::ReplyMessage;
}

int LogindMock::sleepDelays() {
  const QDBusMessage reply = connection().call(
      QDBusMessage::createMethodCall(kLogind, kManagerPath, kManager, QStringLiteral("ListInhibitors")));
  // -1 is a failed call, kept apart from 0, no delay inhibitors.
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) return -1;
  const QDBusArgument list = reply.arguments().first().value<QDBusArgument>();
  int delays = 0;
  list.beginArray();
  while (!list.atEnd()) {
    QString what, who, why, mode;
    uint uid = 0, pid = 0;
    list.beginStructure();
    // All six fields are read in wire order, though two are used. One "sleep"/"delay" entry beside
    // a "sleep"/"block" one gives 1.
    list >> what >> who >> why >> mode >> uid >> pid;
    list.endStructure();
    if (what == QStringLiteral("sleep") && mode == QStringLiteral("delay")) ++delays;
  }
  list.endArray();
  return delays;
}

bool LogindMock::lockedHint() {
  QDBusMessage get = QDBusMessage::createMethodCall(kLogind, sessionPath(), QStringLiteral("org.freedesktop.DBus.Properties"),
                                                    QStringLiteral("Get"));
  get << kSession << QStringLiteral("LockedHint");
  const QDBusMessage reply = connection().call(get);
  // False also when the call fails, so only true is proof of an answer.
  return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
         reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

}  // namespace e2e
