// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/SessionBus.h"

#include <QDBusConnectionInterface>
#include <QDeadlineTimer>

#include "tests/e2e/Poll.h"

namespace e2e {

namespace {

constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
const QString kWatchConnection = QStringLiteral("e2e-bus-watch");

}  // namespace

SessionBus::~SessionBus() {
  QDBusConnection::disconnectFromBus(kWatchConnection);
  for (const QString& name : names_) QDBusConnection::disconnectFromBus(name);
  if (daemon_.state() == QProcess::NotRunning) return;
  daemon_.terminate();
  if (!daemon_.waitForFinished(kStopTimeoutMs)) {
    daemon_.kill();
    daemon_.waitForFinished(kStopTimeoutMs);
  }
}

bool SessionBus::start() {
  daemon_.setStandardErrorFile(QProcess::nullDevice());
  daemon_.start(QStringLiteral("dbus-daemon"),
                {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
  if (!daemon_.waitForStarted()) {
    error_ = QStringLiteral("dbus-daemon could not be started: ") + daemon_.errorString();
    return false;
  }
  const QDeadlineTimer deadline(kStartTimeoutMs);
  while (!daemon_.canReadLine() && !deadline.hasExpired()) daemon_.waitForReadyRead(100);
  if (!daemon_.canReadLine()) {
    error_ = QStringLiteral("dbus-daemon printed no address");
    return false;
  }
  address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
  return true;
}

QDBusConnection SessionBus::connect(const QString& name) {
  names_.append(name);
  return QDBusConnection::connectToBus(address_, name);
}

void SessionBus::disconnect(const QString& name) { QDBusConnection::disconnectFromBus(name); }

bool SessionBus::waitForName(const QString& name, int timeoutMs) const {
  const QDBusConnection watch = QDBusConnection::connectToBus(address_, kWatchConnection);
  return pollUntil([&] { return watch.interface() && watch.interface()->isServiceRegistered(name).value(); },
                   timeoutMs);
}

}  // namespace e2e
