// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's part in the screen saver: reads the screen-saver entries of
// the drive (again whenever they change), waits for the session to be idle
// that long, and starts the module named there with "/s", one run at a time,
// unless programs inhibit it. The D-Bus services call in here.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "platform/desktop/ServerSaver.h"
#include "tools/idle/IdleDecision.h"
#include "tools/idle/IdleServices.h"
#include "tools/idle/Inhibitors.h"
#include "tools/idle/Log.h"
#include "tools/idle/RunSupervisor.h"
#include "tools/idle/SaverSettings.h"

namespace idle {

struct WatcherStatus {
  bool running = false;      // a run is up (one started by hand too), or being started again
  bool startedHere = false;  // by this program, as its parent
  qint64 pid = 0;            // the run's process when started here and up
  bool guarded = false;
  QString settings;          // SaverSettings::describe()
  QString power;             // when the monitor is turned off, or why it is not
  bool heldByServer = false;  // a run is due, but the X server's own saver is suspended or off
  std::vector<Inhibition> inhibitions;
};

// What a request to lock the screen came to.
struct LockOutcome {
  QString failure;      // why no run is up; empty when one is
  bool guarded = false;  // a password guards the run; false: nothing to lock with
  QString said;          // what the log said of it
  bool newRun = false;   // a run comes that is not up yet
};

class IdleWatcher {
 public:
  IdleWatcher(const IdleServices& services, Log log);

  // Reads the settings, starts watching the files, the runs and the idle time.
  void start();

  quint32 inhibit(const QString& caller, const QString& application, const QString& reason);
  Inhibitors::Removal uninhibit(const QString& caller, quint32 cookie);
  // A bus connection went away; its inhibitions end.
  void callerLeft(const QString& caller);
  bool holdsInhibition(const QString& caller) const { return inhibitors_.holds(caller); }
  int inhibitionsOf(const QString& caller) const { return inhibitors_.countOf(caller); }

  bool active() const { return runUp(); }
  // Starts a run now, whatever the idle time, the inhibitions and
  // ScreenSaveActive say; a run that is up already will do. Returns why it
  // could not; empty when a run is up.
  QString activate();
  // True starts a run as activate() does; false ends one that this program
  // started unguarded. Returns whether the request was honoured.
  bool setActive(bool on);
  // Seconds since the run came up; 0 when none is.
  quint32 activeSeconds() const;
  // Seconds since the last input.
  quint32 sessionIdleSeconds() const;
  // Wakes the screen while a run is up, as input would: the display wakes,
  // and an unguarded run this program started ends. It never restarts the
  // count toward a run: only an inhibition holds the saver off.
  void simulateActivity();
  // Starts a guarded run now: Glimmerby's own module, whose password ends
  // it. An unguarded run that this program started makes way for it. With
  // no password set there is nothing to lock with: an ordinary run starts.
  LockOutcome lock();

  // While Glimmerby is the system's screen saver the X server's own saver
  // and DPMS are this program's: the server blanks nothing, its standard
  // calls reach the watcher, runs start only once the server's own time-out
  // has passed too (a program may suspend it), and the monitor is turned off
  // after the minutes that WIN.INI sets. Taken and given back only while
  // this program is the system's saver; giveServerSaverBack() puts the
  // server's settings back, and comes before the server saver goes.
  void takeServerSaver(platform::ServerSaver& server);
  void giveServerSaverBack();
  // Runs whenever a guarded run comes up or goes.
  void onGuardChanged(std::function<void(bool guarded)> handler) { onGuardChanged_ = std::move(handler); }
  WatcherStatus status() const;

  // Runs whenever a run comes up or goes.
  void onActiveChanged(std::function<void(bool active)> handler) { onActiveChanged_ = std::move(handler); }

 private:
  void adoptRun(bool screenLocked);
  void lockLeftScreen();
  void adoptMarkedRun(const QString& command);
  // The run that comes up next is heard when it says a password guards it.
  void listenForGuard(std::function<void()> onGuarded);
  void filesChanged();
  void loadSettings();
  void logNewProblems(const QStringList& problems);
  void rearm();
  void idleReached();
  QString startRun(const QString& command);
  void serverSaverEvent(platform::ServerSaverEvent event);
  void inputFromProgram();
  std::optional<qint64> powerOffAt() const;
  void powerOff();
  bool runUp() const;
  void runStateChanged();
  void runCameUp();
  void runWent();
  void inhibitionsChanged(bool wasInhibited);

  IdleServices services_;
  Log log_;
  RunSupervisor supervisor_;
  IdleDecision decision_;
  Inhibitors inhibitors_;
  SaverSettings settings_;
  QStringList loggedProblems_;
  QString loggedGuardProblem_;
  QString loggedStart_;
  bool settingsRead_ = false;
  bool startFailed_ = false;  // until the files change
  bool runOwned_ = false;     // some run owns the run selection
  bool wasUp_ = false;
  QDateTime upSince_;
  platform::ServerSaver* server_ = nullptr;
  bool waitingForServer_ = false;  // a run is due once the server's time-out passes
  qint64 powerCountFromMs_ = 0;
  bool poweredOff_ = false;
  bool lockPending_ = false;  // a guarded run starts once the unguarded one ended
  bool wasGuarded_ = false;
  std::function<void(bool)> onGuardChanged_;
  std::function<void(bool)> onActiveChanged_;
};

}  // namespace idle
