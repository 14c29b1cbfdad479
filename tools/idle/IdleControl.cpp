// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/IdleControl.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QTextStream>

#include "tools/idle/IdleProgram.h"

namespace idle {

namespace {

QTextStream& out() {
  static QTextStream stream(stdout);
  return stream;
}

int fail(const QDBusError& error) {
  QTextStream err(stderr);
  if (error.type() == QDBusError::ServiceUnknown)
    err << "glimmerby-idle: no glimmerby-idle serves this session bus (one serves it only while Glimmerby is "
           "the system's screen saver and no other screen saver has the session)"
        << Qt::endl;
  else err << "glimmerby-idle: " << error.message() << Qt::endl;
  return kExitError;
}

// The toolkit's D-Bus thread still reports a failed call once the caller
// has its answer; ending the program meanwhile tears the toolkit's types down
// under it, which it says in warnings of invalid types. A second round trip
// to the bus is done only after that report, so the program waits for it.
QDBusMessage askRunningCopy(const QString& method) {
  QDBusConnection bus = QDBusConnection::sessionBus();
  const QDBusMessage answer =
      bus.call(QDBusMessage::createMethodCall(kControlService, kControlPath, kControlService, method));
  if (answer.type() == QDBusMessage::ErrorMessage && bus.isConnected())
    bus.interface()->isServiceRegistered(kControlService);
  return answer;
}

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }

}  // namespace

IdleControl::IdleControl(IdleWatcher& watcher, QString display) : watcher_(watcher), display_(std::move(display)) {}

bool IdleControl::registerPath(QDBusConnection& bus) {
  return bus.registerObject(kControlPath, this, QDBusConnection::ExportScriptableSlots);
}

bool IdleControl::Activate() {
  const QString failure = watcher_.activate();
  if (failure.isEmpty()) return true;
  sendErrorReply(QDBusError::Failed, failure);
  return false;
}

bool IdleControl::Lock() {
  const LockOutcome outcome = watcher_.lock();
  if (outcome.failure.isEmpty()) return outcome.guarded;
  sendErrorReply(QDBusError::Failed, outcome.failure);
  return false;
}

QVariantMap IdleControl::Status() {
  const WatcherStatus status = watcher_.status();
  QStringList inhibitors;
  for (const Inhibition& held : status.inhibitions) inhibitors << held.describe();
  return {{QStringLiteral("display"), display_},          {QStringLiteral("settings"), status.settings},
          {QStringLiteral("power"), status.power},
          {QStringLiteral("heldByServer"), status.heldByServer},
          {QStringLiteral("running"), status.running},    {QStringLiteral("startedHere"), status.startedHere},
          {QStringLiteral("pid"), status.pid},
          {QStringLiteral("guarded"), status.guarded},    {QStringLiteral("inhibitors"), inhibitors}};
}

int printStatus() {
  const QDBusReply<QVariantMap> reply = askRunningCopy(QStringLiteral("Status"));
  if (!reply.isValid()) return fail(reply.error());
  const QVariantMap status = reply.value();
  const QStringList inhibitors = status.value(QStringLiteral("inhibitors")).toStringList();
  out() << "display: " << status.value(QStringLiteral("display")).toString() << '\n'
        << "settings: " << status.value(QStringLiteral("settings")).toString() << '\n'
        << "power: " << status.value(QStringLiteral("power")).toString() << '\n'
        << "run up: " << yesNo(status.value(QStringLiteral("running")).toBool());
  if (status.value(QStringLiteral("running")).toBool()) {
    const qint64 pid = status.value(QStringLiteral("pid")).toLongLong();
    if (!status.value(QStringLiteral("startedHere")).toBool()) out() << ", started by another program";
    else if (pid > 0) out() << ", started by glimmerby-idle (process " << pid << ')';
    else out() << ", started by glimmerby-idle, being started again";
    if (status.value(QStringLiteral("guarded")).toBool()) out() << ", guarded by a password";
  }
  const bool heldByServer = status.value(QStringLiteral("heldByServer")).toBool();
  out() << '\n' << "inhibited: " << yesNo(!inhibitors.isEmpty() || heldByServer) << '\n';
  if (heldByServer)
    out() << "  by the X server's own screen saver: a program suspends it, or switched it off (xset s off)\n";
  for (const QString& inhibitor : inhibitors) out() << "  by " << inhibitor << '\n';
  out().flush();
  return 0;
}

int requestActivation() {
  const QDBusReply<bool> reply = askRunningCopy(QStringLiteral("Activate"));
  if (!reply.isValid()) return fail(reply.error());
  out() << "the screen saver is running" << Qt::endl;
  return 0;
}

int requestLock() {
  const QDBusReply<bool> reply = askRunningCopy(QStringLiteral("Lock"));
  if (!reply.isValid()) return fail(reply.error());
  if (reply.value()) {
    out() << "the screen is locked" << Qt::endl;
    return 0;
  }
  QTextStream(stderr) << "glimmerby-idle: no password is set in Glimmerby's settings: there is nothing to lock with; "
                         "the screen saver runs unguarded"
                      << Qt::endl;
  return kExitError;
}

}  // namespace idle
