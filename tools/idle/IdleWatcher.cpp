// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/IdleWatcher.h"

#include "tools/firstuse/FirstUse.h"
#include "tools/idle/RunGuard.h"
#include "tools/idle/StartCode.h"

namespace idle {

namespace {

constexpr qint64 kMsPerMinute = 60000;
const QString kNoDpms = QStringLiteral("the display has no DPMS: the monitor is never turned off");

}  // namespace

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
  const bool screenLocked = services_.cover.leftBehind();
  if (runOwned_) adoptRun(screenLocked);
  else if (screenLocked) lockLeftScreen();
  runStateChanged();
}

// A run up as this program starts was started by a copy of it that died
// (its service manager starts it again, and leaves the run be): a guarded
// one is watched over as this program's own. One over a cover that copy
// left is guarded, whatever the settings say now.
void IdleWatcher::adoptRun(bool screenLocked) {
  const QString command = settings_.runCommand();
  GuardReading guard = readRunGuard(command);
  if (!guard.problem.isEmpty()) log_(guard.problem);
  guard.guarded = guard.guarded || screenLocked;
  if (!guard.guarded) {
    listenForGuard([this, command] { adoptMarkedRun(command); });
    return;
  }
  supervisor_.adopt(command, guard, screenLocked);
  log_(QStringLiteral("took over the guarded run that is up; when it ends the screen stays locked until the password "
                      "is given"));
}

// The copy of this program that died had the screen locked, with no run up
// (a run's restart was pending, or its box asked for the password): the
// lock goes on with the password of Glimmerby's own settings.
void IdleWatcher::lockLeftScreen() {
  const QString command = firstuse::kDriveModule + QStringLiteral(" /s");
  const GuardReading guard = readRunGuard(command);
  if (!guard.problem.isEmpty()) log_(guard.problem);
  supervisor_.lockLeftScreen(command, guard);
}

// The run says a password guards it: its password is read when needed.
void IdleWatcher::adoptMarkedRun(const QString& command) {
  if (!runOwned_ || supervisor_.running()) return;
  supervisor_.adopt(command, {true, std::nullopt, {}});
  log_(QStringLiteral("took over the run that is up, which says a password guards it; when it ends the screen stays "
                      "locked until the password is given"));
}

void IdleWatcher::listenForGuard(std::function<void()> onGuarded) {
  services_.selections.whenOwnerMarked(kRunSelection, QString::fromLatin1(platform::kGuardedMark),
                                       std::move(onGuarded));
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
                              : startRun(settings_.runCommand());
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

quint32 IdleWatcher::sessionIdleSeconds() const { return static_cast<quint32>(services_.idle.idleMs() / 1000); }

void IdleWatcher::simulateActivity() {
  if (!runUp()) return;
  services_.idle.resetIdle();
  if (services_.starter.running() && !supervisor_.guarded()) supervisor_.stop();
}

// A program's word that the user is there counts as input does: the count
// starts again, and a run that input would end ends.
void IdleWatcher::inputFromProgram() {
  if (services_.starter.running() && !supervisor_.guarded()) supervisor_.stop();
  decision_.restartCount(services_.idle.idleMs());
  rearm();
}

LockOutcome IdleWatcher::lock() {
  if (supervisor_.guarded()) return {{}, true, {}, false};
  const QString command = firstuse::kDriveModule + QStringLiteral(" /s");
  const GuardReading guard = readRunGuard(command);
  if (!guard.guarded) {
    const QString said = QStringLiteral("a lock was asked for, but no password is set in Glimmerby's settings: there "
                                        "is nothing to lock with, and an ordinary run starts") +
                         (guard.problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(guard.problem));
    log_(said);
    const bool upBefore = runUp();
    const QString failure = activate();
    return {failure, false, said, !upBefore && failure.isEmpty()};
  }
  if (runUp() && !services_.starter.running()) {
    const QString failure = QStringLiteral("a run that another program started is up, which this program cannot lock");
    log_(QStringLiteral("a lock was asked for, but ") + failure);
    return {failure, true, {}, false};
  }
  if (runUp()) {
    log_(QStringLiteral("a lock was asked for: the unguarded run makes way for a guarded one"));
    lockPending_ = true;
    supervisor_.stop();
    return {{}, true, {}, true};
  }
  const QString failure = startRun(command);
  if (!failure.isEmpty()) log_(QStringLiteral("a lock was asked for, but ") + failure);
  return {failure, true, {}, failure.isEmpty()};
}

void IdleWatcher::takeServerSaver(platform::ServerSaver& server) {
  if (server_) return;
  if (!server.take(settings_.timeoutSeconds)) {
    log_(QStringLiteral("the X server's own screen saver could not be taken over: it may blank the screen itself"));
    return;
  }
  server_ = &server;
  server.onEvent([this](platform::ServerSaverEvent event) { serverSaverEvent(event); });
  if (!server.hasDpms()) log_(kNoDpms);
  rearm();
}

void IdleWatcher::giveServerSaverBack() {
  if (!server_) return;
  server_->onEvent(nullptr);
  server_->giveBack();
  server_ = nullptr;
  waitingForServer_ = false;
  poweredOff_ = false;
  rearm();
}

void IdleWatcher::serverSaverEvent(platform::ServerSaverEvent event) {
  switch (event) {
    case platform::ServerSaverEvent::TimedOut:
      if (!waitingForServer_) return;
      waitingForServer_ = false;
      idleReached();
      return;
    case platform::ServerSaverEvent::Activated:
      log_(QStringLiteral("a program asked the X server for its screen saver"));
      activate();
      return;
    case platform::ServerSaverEvent::Reset:
      inputFromProgram();
      return;
  }
}

std::optional<qint64> IdleWatcher::powerOffAt() const {
  if (!server_ || !server_->hasDpms() || !runUp() || poweredOff_ || settings_.powerOffMinutes == 0) return std::nullopt;
  return powerCountFromMs_ + qint64(settings_.powerOffMinutes) * kMsPerMinute;
}

// Done once for each stretch without input, whether the display could be
// powered down or not.
void IdleWatcher::powerOff() {
  poweredOff_ = true;
  if (server_->powerOff())
    log_(QStringLiteral("the monitor is turned off after %1 minutes of the screen saver").arg(settings_.powerOffMinutes));
  else log_(QStringLiteral("the monitor could not be turned off: a program switched DPMS off"));
  rearm();
}

WatcherStatus IdleWatcher::status() const {
  QString power = settings_.describePower();
  if (!server_) power = QStringLiteral("the X server's own settings turn the monitor off");
  else if (!server_->hasDpms()) power = kNoDpms;
  return {runUp(), supervisor_.running(), services_.starter.pid(), supervisor_.guarded(), settings_.describe(),
          power,   waitingForServer_,     inhibitors_.all()};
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
  if (server_) server_->setTimeout(settings_.timeoutSeconds);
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
  const std::optional<qint64> at = decision_.startAt();
  const std::optional<qint64> off = powerOffAt();
  if (at && !waitingForServer_) services_.idle.waitForIdle(*at, [this] { idleReached(); });
  else if (off) services_.idle.waitForIdle(*off, [this] { powerOff(); });
  // Input powers the display up by itself, and counts for the next power-off.
  if (decision_.needsInput() || off || poweredOff_) {
    services_.idle.waitForInput([this] {
      decision_.inputSeen();
      powerCountFromMs_ = 0;
      poweredOff_ = false;
      rearm();
    });
  }
}

void IdleWatcher::idleReached() {
  if (!decision_.due(services_.idle.idleMs())) {
    rearm();
    return;
  }
  // The server's own time-out has not passed: a program suspends the
  // saver, or switched it off. The run waits for that time-out.
  if (server_ && !server_->on()) {
    waitingForServer_ = true;
    rearm();
    return;
  }
  const QString failure = startRun(settings_.runCommand());
  if (failure.isEmpty()) return;
  log_(failure + QStringLiteral("; it is tried again when WIN.INI or system.ini change"));
  startFailed_ = true;
  decision_.setEnabled(false);
  rearm();
}

QString IdleWatcher::startRun(const QString& command) {
  const GuardReading guard = readRunGuard(command);
  // The settings that cannot be read are said once while they stay so.
  if (!guard.problem.isEmpty() && guard.problem != loggedGuardProblem_) log_(guard.problem);
  loggedGuardProblem_ = guard.problem;
  // A run that says a password guards it is guarded, whatever was read here.
  if (guard.guarded) listenForGuard(nullptr);
  else listenForGuard([this] { supervisor_.runSaysGuarded(); });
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

void IdleWatcher::runStateChanged() {
  const bool up = runUp();
  const bool changed = up != wasUp_;
  wasUp_ = up;
  if (changed && up) runCameUp();
  if (changed && !up) runWent();
  rearm();
  const bool guarded = supervisor_.guarded();
  if (guarded != wasGuarded_ && onGuardChanged_) onGuardChanged_(guarded);
  wasGuarded_ = guarded;
  if (changed && onActiveChanged_) onActiveChanged_(up);
  if (!up && lockPending_) {
    lockPending_ = false;
    lock();
  }
}

// The monitor's minutes count from the run's start.
void IdleWatcher::runCameUp() {
  upSince_ = services_.clock.now();
  powerCountFromMs_ = services_.idle.idleMs();
}

// The idle count starts again from the moment a run goes, and a run that
// ends without input leaves no monitor dark.
void IdleWatcher::runWent() {
  decision_.restartCount(services_.idle.idleMs());
  if (poweredOff_ && server_) server_->powerOn();
  poweredOff_ = false;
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
