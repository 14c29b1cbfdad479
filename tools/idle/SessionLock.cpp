// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/SessionLock.h"

namespace idle {

SessionLock::SessionLock(IdleWatcher& watcher, platform::LoginSession& session,
                         platform::DisplaySelections& selections, Log log)
    : watcher_(watcher), session_(session), selections_(selections), log_(std::move(log)) {
  deadline_.setSingleShot(true);
  QObject::connect(&deadline_, &QTimer::timeout, [this] { covered(); });
  session.onLock([this] {
    log_(QStringLiteral("the login session asks for the screen to be locked"));
    watcher_.lock();
  });
  session.onPrepareForSleep([this](bool sleeping) { prepareForSleep(sleeping); });
  watcher.onGuardChanged([this](bool guarded) { setHint(guarded); });
  takeDelay();
  setHint(watcher.status().guarded);
}

// The machine sleeps once the screen is covered: at once when a run is up
// already (or none can start), else when the new run shows its window, or
// after a few seconds in any case, so that a run that never shows does not
// keep it awake.
void SessionLock::prepareForSleep(bool sleeping) {
  if (!sleeping) {
    takeDelay();
    return;
  }
  log_(QStringLiteral("the machine is about to sleep: the screen is locked first"));
  const LockOutcome outcome = watcher_.lock();
  if (!outcome.newRun) {
    covered();
    return;
  }
  selections_.whenOwnerShows(kRunSelection, [this] { covered(); });
  deadline_.start(kSleepDelayMs);
}

void SessionLock::covered() {
  deadline_.stop();
  if (!session_.delayingSleep()) return;
  session_.allowSleep();
  log_(QStringLiteral("the screen is covered: the machine may sleep"));
}

void SessionLock::takeDelay() {
  const QString problem = session_.delaySleep();
  if (!problem.isEmpty())
    log_(QStringLiteral("the machine may sleep before the screen is locked: logind gave no delay inhibitor: ") + problem);
}

void SessionLock::setHint(bool locked) {
  if (hint_ == locked) return;
  hint_ = locked;
  session_.setLockedHint(locked);
}

}  // namespace idle
