#pragma once
// The system's part in the screen saver: reads the screen-saver entries of
// the drive (again whenever they change), waits for the session to be idle
// that long, and starts the module named there with "/s", one run at a time,
// unless programs inhibit it. The D-Bus services call in here.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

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
  std::vector<Inhibition> inhibitions;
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
  // Wakes the screen while a run is up, as input would: the display wakes,
  // and an unguarded run this program started ends. It never restarts the
  // count toward a run: only an inhibition holds the saver off.
  void simulateActivity();
  WatcherStatus status() const;

  // Runs whenever a run comes up or goes.
  void onActiveChanged(std::function<void(bool active)> handler) { onActiveChanged_ = std::move(handler); }

 private:
  void adoptRun();
  void filesChanged();
  void loadSettings();
  void logNewProblems(const QStringList& problems);
  void rearm();
  void idleReached();
  QString startRun();
  bool runUp() const;
  void runStateChanged();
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
  std::function<void(bool)> onActiveChanged_;
};

}  // namespace idle
