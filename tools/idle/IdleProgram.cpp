#include "tools/idle/IdleProgram.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <optional>

#include "platform/desktop/LoginSession.h"
#include "platform/desktop/ServerSaver.h"
#include "platform/desktop/X11Session.h"
#include "platform/system/Drive.h"
#include "platform/system/TerminationRequest.h"
#include "tools/firstuse/FirstUse.h"
#include "tools/idle/IdleControl.h"
#include "tools/idle/IdleWatcher.h"
#include "tools/idle/ScreenSaverService.h"
#include "tools/idle/SessionLock.h"

namespace idle {

namespace {

const QString kScreenSaverService = QStringLiteral("org.freedesktop.ScreenSaver");

// The real services, each checked as it is made.
struct RealServices {
  std::unique_ptr<platform::DisplaySelections> selections;
  std::unique_ptr<platform::IdleSource> idle;
  std::unique_ptr<platform::SupervisedStarter> starter = platform::makeHostSupervisedStarter();
  std::unique_ptr<platform::ScreenCover> cover = platform::makeX11ScreenCover();
  std::unique_ptr<platform::FileWatch> files = platform::makeHostFileWatch();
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

// Objects first, then the names, so that a call that comes with the name
// finds its object. Returns why the bus cannot be served; nullopt when it
// was, or when there is no bus at all (said, and the watcher goes on).
std::optional<QString> serveBus(QDBusConnection& bus, ScreenSaverService& saver, IdleControl& control,
                                const Log& log) {
  if (!bus.isConnected()) {
    log(QStringLiteral("no session bus (%1): programs cannot inhibit the screen saver, and --status and "
                       "--activate cannot reach this copy")
            .arg(bus.lastError().message()));
    return std::nullopt;
  }
  if (!saver.registerPaths() || !control.registerPath(bus))
    return QStringLiteral("cannot put the screen-saver objects on the session bus");
  for (const QString& name : {kControlService, kScreenSaverService}) {
    if (!bus.registerService(name))
      return QStringLiteral("%1 already serves %2 on this session bus; glimmerby-idle does not run beside it")
          .arg(ownerOf(bus, name), name);
  }
  return std::nullopt;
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

}  // namespace

int runWatcher(int argc, char** argv, const QString& rootDir) {
  const Log log = standardErrorLog();
  const QString sessionProblem = platform::x11SessionProblem();
  if (!sessionProblem.isEmpty()) return refuse(log, sessionProblem);
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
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
  // Lays out the drive on the first start on an account, and after an
  // upgrade brings its copies of the programs up to the installed ones.
  const QString refreshError = firstuse::refreshDrive();
  if (!refreshError.isEmpty()) log(QStringLiteral("the drive could not be brought up to date: ") + refreshError);
  real.idle = platform::makeX11IdleSource(&error);
  if (!real.idle) return refuse(log, error);

  IdleWatcher watcher(real.refs(), log);
  QDBusConnection bus = QDBusConnection::sessionBus();
  ScreenSaverService saver(watcher, bus);
  IdleControl control(watcher, display);
  if (const std::optional<QString> busProblem = serveBus(bus, saver, control, log)) return refuse(log, *busProblem);
  log(QStringLiteral("watching display %1, drive C: at %2").arg(display, platform::driveRoot()));
  watcher.start();
  // Ending on a signal as on the X server's going: the server's settings
  // are put back on the way out.
  const platform::TerminationRequest termination([] { QCoreApplication::exit(kExitError); });
  const SessionServices session = takeSessionServices(watcher, *real.selections, log);
  const int code = QApplication::exec();
  watcher.giveServerSaverBack();
  termination.endAsRequested();
  return code;
}

}  // namespace idle
