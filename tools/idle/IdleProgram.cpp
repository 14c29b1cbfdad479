// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/IdleProgram.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QTimer>
#include <optional>

#include "platform/desktop/LoginSession.h"
#include "platform/desktop/OtherScreenSavers.h"
#include "platform/desktop/ServerSaver.h"
#include "platform/desktop/X11Session.h"
#include "platform/system/Drive.h"
#include "platform/system/LongWait.h"
#include "platform/system/TerminationRequest.h"
#include "tools/firstuse/FirstUse.h"
#include "tools/idle/BusReading.h"
#include "tools/idle/IdleControl.h"
#include "tools/idle/IdleWatcher.h"
#include "tools/idle/ScreenSaverService.h"
#include "tools/idle/SessionGate.h"
#include "tools/idle/SessionLock.h"

namespace idle {

namespace {

const QString kScreenSaverService = platform::kScreenSaverBusName;

// What the watcher touched on its way into a wait goes back once it has
// been quiet there a while (LongWait.h): after its start, each run and a
// hand-back.
class Settling {
 public:
  explicit Settling(platform::LongWait& wait) {
    timer_.setSingleShot(true);
    timer_.setInterval(kSettleMs);
    QObject::connect(&timer_, &QTimer::timeout, [&wait] { wait.settle(); });
  }
  void restart() { timer_.start(); }
  void followRuns(const ScreenSaverService& saver) {
    QObject::connect(&saver, &ScreenSaverService::ActiveChanged, &timer_, [this](bool active) {
      if (!active) restart();
    });
  }

 private:
  static constexpr int kSettleMs = 5000;
  QTimer timer_;
};

// The real services, each checked as it is made.
struct RealServices {
  std::unique_ptr<platform::DisplaySelections> selections;
  std::unique_ptr<platform::IdleSource> idle;
  std::unique_ptr<platform::SupervisedStarter> starter = platform::makeHostSupervisedStarter();
  std::unique_ptr<platform::ScreenCover> cover = platform::makeX11ScreenCover();
  std::unique_ptr<platform::FileWatch> files = platform::makeHostFileWatch();
  std::unique_ptr<platform::FileWatch> gateFiles = platform::makeHostFileWatch();
  std::unique_ptr<platform::Clock> clock = platform::makeSystemClock();

  IdleServices refs() { return {*idle, *selections, *starter, *cover, *files, *clock}; }
};

int refuse(const Log& log, const QString& why) {
  log(why);
  return kExitRefused;
}

QString ownerOf(QDBusConnection& bus, const QString& name) {
  const QDBusReply<uint> pid = bus.interface()->servicePid(name);
  return pid.isValid() ? QStringLiteral("process %1").arg(pid.value()) : QStringLiteral("another program");
}

// The X server's own saver and logind's session, where there are: the
// watcher goes on without either, and says so.
struct SessionServices {
  std::unique_ptr<platform::ServerSaver> serverSaver;
  std::unique_ptr<platform::LoginSession> login;
  std::unique_ptr<SessionLock> lock;
};

SessionServices takeSessionServices(IdleWatcher& watcher, platform::DisplaySelections& selections, const Log& log) {
  SessionServices services;
  QString error;
  services.serverSaver = platform::makeX11ServerSaver(&error);
  if (services.serverSaver) watcher.takeServerSaver(*services.serverSaver);
  else log(error + QStringLiteral(": the X server's own screen saver may blank the screen"));
  services.login = platform::makeLogindSession(&error);
  if (services.login) services.lock = std::make_unique<SessionLock>(watcher, *services.login, selections, log);
  else log(QStringLiteral("the login session's lock and the lock before sleep are not served: ") + error);
  return services;
}

// What serves the session once the gate lets it: made at the first
// activation, kept while the program runs.
struct Serving {
  std::optional<IdleWatcher> watcher;
  std::optional<ScreenSaverService> saver;
  std::optional<IdleControl> control;
  SessionServices session;
};

// Objects first, then the names, so that a call that comes with the name
// finds its object. Returns why the bus cannot be served; empty when it
// was, or when there is no bus at all (said, and the watcher goes on).
QString registerObjects(QDBusConnection& bus, Serving& serving, const Log& log) {
  if (!bus.isConnected()) {
    log(QStringLiteral("no session bus (%1): programs cannot inhibit the screen saver, and --status and "
                       "--activate cannot reach this copy")
            .arg(bus.lastError().message()));
    return {};
  }
  keepReadingAhead(bus);
  if (!serving.saver->registerPaths() || !serving.control->registerPath(bus))
    return QStringLiteral("cannot put the screen-saver objects on the session bus");
  return {};
}

QString takeNames(QDBusConnection& bus) {
  if (!bus.isConnected()) return {};
  for (const QString& name : {kControlService, kScreenSaverService}) {
    if (!bus.registerService(name))
      return QStringLiteral("%1 already serves %2 on this session bus; glimmerby-idle does not run beside it")
          .arg(ownerOf(bus, name), name);
  }
  return {};
}

// The first time: brings the drive up to date (an upgrade may have come
// meanwhile), makes the watcher and its objects, starts it and takes the X
// server's own saver and logind's session. Again after a hand-back: takes
// the names, the server's saver and logind's lock back. Returns why the
// session cannot be served.
QString serve(RealServices& real, Serving& serving, QDBusConnection& bus, const QString& display, Settling& settling,
              const Log& log) {
  if (serving.watcher) {
    if (serving.session.serverSaver) serving.watcher->takeServerSaver(*serving.session.serverSaver);
    if (serving.session.login && !serving.session.lock)
      serving.session.lock = std::make_unique<SessionLock>(*serving.watcher, *serving.session.login, *real.selections, log);
    return takeNames(bus);
  }
  const QString refreshError = firstuse::refreshDrive();
  if (!refreshError.isEmpty()) log(QStringLiteral("the drive could not be brought up to date: ") + refreshError);
  QString error;
  real.idle = platform::makeX11IdleSource(&error);
  if (!real.idle) return error;
  serving.watcher.emplace(real.refs(), log);
  serving.saver.emplace(*serving.watcher, bus);
  settling.followRuns(*serving.saver);
  serving.control.emplace(*serving.watcher, display);
  if (const QString problem = registerObjects(bus, serving, log); !problem.isEmpty()) return problem;
  if (const QString problem = takeNames(bus); !problem.isEmpty()) return problem;
  log(QStringLiteral("watching display %1, drive C: at %2").arg(display, platform::driveRoot()));
  serving.watcher->start();
  serving.session = takeSessionServices(*serving.watcher, *real.selections, log);
  return {};
}

// Switched off: the names, the X server's own saver and logind's lock go
// back to the session.
void handBack(QDBusConnection& bus, Serving& serving, const Log& log) {
  serving.watcher->giveServerSaverBack();
  serving.session.lock.reset();
  if (!bus.isConnected()) return;
  for (const QString& name : {kScreenSaverService, kControlService}) bus.unregisterService(name);
  log(QStringLiteral("Glimmerby is no longer the system's screen saver; ") + kScreenSaverService +
      QStringLiteral(" is handed back"));
}

}  // namespace

int runWatcher(int argc, char** argv, const QString& rootDir) {
  const Log log = standardErrorLog();
  const QString sessionProblem = platform::x11SessionProblem();
  if (!sessionProblem.isEmpty()) return refuse(log, sessionProblem);
  platform::LongWait wait;
  // The runs it starts draw on this X server, whatever the session names
  // for Qt.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QCoreApplication app(argc, argv);
  if (!rootDir.isEmpty()) platform::setDriveRoot(rootDir);
  const QString display = platform::x11DisplayName();

  RealServices real;
  QString error;
  real.selections = platform::makeX11DisplaySelections(&error);
  if (!real.selections) return refuse(log, error);
  const bool claimed = real.selections->claim(kWatcherSelection, [&log, display] {
    log(QStringLiteral("another glimmerby-idle took over display %1; this one ends").arg(display));
    QCoreApplication::exit(kExitRefused);
  });
  if (!claimed) return refuse(log, QStringLiteral("another glimmerby-idle already runs for display %1").arg(display));
  platform::whenX11ServerGoes([&log, display] {
    log(QStringLiteral("the X server of display %1 went away; this copy ends").arg(display));
    QCoreApplication::exit(kExitError);
  });

  QDBusConnection bus = QDBusConnection::sessionBus();
  wait.threadsStarted();
  Settling settling(wait);
  SessionGate gate(*real.gateFiles, sessionChecks(bus, display), log);
  // A screen saver that leaves the bus may leave the session to this one.
  QDBusServiceWatcher released(kScreenSaverService, bus, QDBusServiceWatcher::WatchForUnregistration);
  released.addWatchedService(kControlService);
  QObject::connect(&released, &QDBusServiceWatcher::serviceUnregistered, &gate, &SessionGate::recheck);
  // And XScreenSaver's window goes with it.
  const std::unique_ptr<platform::RootWindowWatch> windowsGone = platform::whenRootWindowsGo([&gate] { gate.recheck(); });
  Serving serving;
  int refused = 0;
  QObject::connect(&gate, &SessionGate::activeChanged, [&](bool active) {
    settling.restart();
    if (!active) return handBack(bus, serving, log);
    const QString problem = serve(real, serving, bus, display, settling, log);
    if (problem.isEmpty()) return;
    log(problem);
    refused = kExitRefused;
    QCoreApplication::exit(kExitRefused);
  });
  // Ending on a signal as on the X server's going: the server's settings
  // are put back on the way out.
  const platform::TerminationRequest termination([] { QCoreApplication::exit(kExitError); });
  gate.start();
  settling.restart();
  const int code = refused != 0 ? refused : QCoreApplication::exec();
  if (serving.watcher) serving.watcher->giveServerSaverBack();
  termination.endAsRequested();
  return code;
}

}  // namespace idle
