#include "tools/idle/IdleWatcher.h"

#include "tools/idle/RunGuard.h"
#include "tools/idle/StartCode.h"

namespace idle {

IdleWatcher::IdleWatcher(const IdleServices& services, Log log)
    : services_(services),
      log_(std::move(log)),
      supervisor_(services.starter, services.cover, services.selections, services.clock, log_) {
  supervisor_.onFinished([this] { runStateChanged(); });
}

void IdleWatcher::start() {
  runOwned_ = services_.selections.watch(kRunSelection, [this](bool owned) {
    runOwned_ = owned;
    if (!owned) supervisor_.adoptedRunEnded();
    runStateChanged();
  });
  services_.files.watch(saverSettingsFiles(), [this] { filesChanged(); });
  // A session idle already when this program starts is counted from now.
  decision_.restartCount(services_.idle.idleMs());
  loadSettings();
  if (runOwned_) adoptRun();
  runStateChanged();
}

// A run up as this program starts was started by a copy of it that died
// (its service manager starts it again, and leaves the run be): a guarded
// one is watched over as this program's own.
void IdleWatcher::adoptRun() {
  const QString command = settings_.runCommand();
  const GuardReading guard = readRunGuard(command);
  if (!guard.problem.isEmpty()) log_(guard.problem);
  if (!guard.guarded) return;
  supervisor_.adopt(command, guard);
  log_(QStringLiteral("took over the guarded run that is up; when it ends the screen stays locked until the password "
                      "is given"));
}

namespace {

// A text of the caller's in a log line: its start, at most this long.
QString shortened(const QString& text, qsizetype longest) {
  return text.size() <= longest ? text : text.left(longest - 1) + QChar(0x2026);
}

}  // namespace

// The texts are the caller's, only ever shown: one line each, whatever the
// caller put in them. A caller is said once, as it takes its first.
quint32 IdleWatcher::inhibit(const QString& caller, const QString& application, const QString& reason) {
  const bool was = inhibitors_.active();
  const bool known = inhibitors_.holds(caller);
  const quint32 cookie = inhibitors_.add(caller, application.simplified(), reason.simplified());
  const Inhibition& added = inhibitors_.all().back();
  if (!known) {
    log_(QStringLiteral("inhibited by ") + shortened(added.who(), 64) +
         (added.reason.isEmpty() ? QString() : QStringLiteral(" (") + shortened(added.reason, 120) + QLatin1Char(')')));
  }
  inhibitionsChanged(was);
  return cookie;
}

Inhibitors::Removal IdleWatcher::uninhibit(const QString& caller, quint32 cookie) {
  const bool was = inhibitors_.active();
  const Inhibitors::Removal removal = inhibitors_.remove(caller, cookie);
  if (removal == Inhibitors::Removal::Removed) inhibitionsChanged(was);
  return removal;
}

void IdleWatcher::callerLeft(const QString& caller) {
  const bool was = inhibitors_.active();
  const int ended = inhibitors_.callerLeft(caller);
  if (ended == 0) return;
  log_(QStringLiteral("%1 left the session bus; its %2 inhibition(s) ended").arg(caller).arg(ended));
  inhibitionsChanged(was);
}

QString IdleWatcher::activate() {
  if (runUp()) return {};
  const QString failure = settings_.module.isEmpty()
                              ? QStringLiteral("no screen saver is named in C:\\WINDOWS\\system.ini [boot] ScrnSave.EXE")
                              : startRun();
  if (!failure.isEmpty()) log_(QStringLiteral("a run was asked for, but ") + failure);
  return failure;
}

bool IdleWatcher::setActive(bool on) {
  if (on) return activate().isEmpty();
  if (!runUp()) return true;
  // A run started by hand is not this program's to end.
  return services_.starter.running() && supervisor_.stop();
}

quint32 IdleWatcher::activeSeconds() const {
  if (!runUp()) return 0;
  return static_cast<quint32>(qMax<qint64>(0, upSince_.secsTo(services_.clock.now())));
}

void IdleWatcher::simulateActivity() {
  if (!runUp()) return;
  services_.idle.resetIdle();
  if (services_.starter.running()) supervisor_.stop();
}

WatcherStatus IdleWatcher::status() const {
  return {runUp(),          supervisor_.running(), services_.starter.pid(), supervisor_.guarded(),
          settings_.describe(), inhibitors_.all()};
}

// A module that could not be started is tried again once the files change.
void IdleWatcher::filesChanged() {
  startFailed_ = false;
  loadSettings();
}

void IdleWatcher::loadSettings() {
  const SaverSettings read = readSaverSettings();
  logNewProblems(read.problems);
  const bool changed = !settingsRead_ || read.describe() != settings_.describe();
  settings_ = read;
  settingsRead_ = true;
  if (changed) log_(settings_.describe());
  decision_.setTimeoutMs(qint64(settings_.timeoutSeconds) * 1000);
  decision_.setEnabled(settings_.active && !settings_.module.isEmpty() && !startFailed_);
  rearm();
}

// A problem is said once; said again only after it was gone meanwhile.
void IdleWatcher::logNewProblems(const QStringList& problems) {
  for (const QString& problem : problems) {
    if (!loggedProblems_.contains(problem)) log_(problem);
  }
  loggedProblems_ = problems;
}

// The waits follow the decision: the server wakes this program only when a
// run is due, or when input moves the count back.
void IdleWatcher::rearm() {
  decision_.setRunUp(runUp());
  decision_.setInhibited(inhibitors_.active());
  services_.idle.cancel();
  if (const std::optional<qint64> at = decision_.startAt())
    services_.idle.waitForIdle(*at, [this] { idleReached(); });
  if (decision_.needsInput()) {
    services_.idle.waitForInput([this] {
      decision_.inputSeen();
      rearm();
    });
  }
}

void IdleWatcher::idleReached() {
  if (!decision_.due(services_.idle.idleMs())) {
    rearm();
    return;
  }
  const QString failure = startRun();
  if (failure.isEmpty()) return;
  log_(failure + QStringLiteral("; it is tried again when WIN.INI or system.ini change"));
  startFailed_ = true;
  decision_.setEnabled(false);
  rearm();
}

QString IdleWatcher::startRun() {
  const QString command = settings_.runCommand();
  const GuardReading guard = readRunGuard(command);
  // The settings that cannot be read are said once while they stay so.
  if (!guard.problem.isEmpty() && guard.problem != loggedGuardProblem_) log_(guard.problem);
  loggedGuardProblem_ = guard.problem;
  const int code = supervisor_.start(command, guard);
  if (code < 32) return startFailure(command, code);
  // The starts of a run that keeps failing are not said each time: the
  // supervisor says its failures, with a count. Another run is said.
  const QString started = QStringLiteral("started %1%2").arg(command, guard.guarded ? QStringLiteral(", guarded") : QString());
  if (supervisor_.failuresInARow() == 0 || started != loggedStart_) log_(started);
  loggedStart_ = started;
  runStateChanged();
  return {};
}

bool IdleWatcher::runUp() const { return supervisor_.running() || runOwned_; }

// When a run goes, the idle count starts again from that moment.
void IdleWatcher::runStateChanged() {
  const bool up = runUp();
  const bool changed = up != wasUp_;
  if (changed && up) upSince_ = services_.clock.now();
  if (changed && !up) decision_.restartCount(services_.idle.idleMs());
  wasUp_ = up;
  rearm();
  if (changed && onActiveChanged_) onActiveChanged_(up);
}

// The count starts again when the last inhibition ends: a film watched to
// its end is no idle time.
void IdleWatcher::inhibitionsChanged(bool wasInhibited) {
  if (wasInhibited && !inhibitors_.active()) {
    log_(QStringLiteral("no longer inhibited"));
    decision_.restartCount(services_.idle.idleMs());
  }
  rearm();
}

}  // namespace idle
