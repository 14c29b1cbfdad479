#include <unistd.h>

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>
#include <QObject>

#include "platform/desktop/LoginSession.h"

namespace platform {

namespace {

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
    if (lock) lock();
  }
  void PrepareForSleep(bool start) {
    if (prepareForSleep) prepareForSleep(start);
  }
};

class LogindSession : public LoginSession {
 public:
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
    session.asyncCall(QStringLiteral("SetLockedHint"), locked);
  }

 private:
  QDBusConnection bus_;
  QString sessionPath_;
  LogindSignals signals_;
  QDBusUnixFileDescriptor inhibitor_;
};

QDBusReply<QDBusObjectPath> findSession(QDBusConnection& bus) {
  QDBusInterface manager(kLogind, kManagerPath, kManager, bus);
  const QString id = qEnvironmentVariable("XDG_SESSION_ID");
  if (!id.isEmpty()) return manager.call(QStringLiteral("GetSession"), id);
  return manager.call(QStringLiteral("GetSessionByPID"), static_cast<uint>(::getpid()));
}

}  // namespace

std::unique_ptr<LoginSession> makeLogindSession(QString* error) {
  QDBusConnection bus = QDBusConnection::systemBus();
  if (!bus.isConnected()) {
    if (error) *error = QStringLiteral("no system bus: ") + bus.lastError().message();
    return nullptr;
  }
  const QDBusReply<QDBusObjectPath> session = findSession(bus);
  if (!session.isValid()) {
    if (error) *error = QStringLiteral("systemd-logind knows no session of this program: ") + session.error().message();
    return nullptr;
  }
  return std::make_unique<LogindSession>(bus, session.value().path());
}

}  // namespace platform

#include "LogindSession.moc"
