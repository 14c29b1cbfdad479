// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The login session's part in the lock (systemd-logind): its Lock signal
// locks, the machine's sleep waits through a delay inhibitor until the
// locked screen is up, and the session's LockedHint follows the guarded run.
#include <QTimer>
#include <optional>

#include "platform/desktop/DisplaySelections.h"
#include "platform/desktop/LoginSession.h"
#include "tools/idle/IdleWatcher.h"

namespace idle {

// How long the machine waits at most for the screen to be covered before it
// sleeps; logind's own limit is 5 s unless set otherwise.
inline constexpr int kSleepDelayMs = 3000;

class SessionLock {
 public:
  // Takes the delay inhibitor at once, and sets the hint as it stands.
  SessionLock(IdleWatcher& watcher, platform::LoginSession& session, platform::DisplaySelections& selections,
              Log log);
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  // The wait for a locked run that never shows ends; the timer calls this
  // when kSleepDelayMs have passed (tests directly).
  void sleepDeadlinePassed() { covered(); }

 private:
  void prepareForSleep(bool sleeping);
  void covered();
  void takeDelay();
  void setHint(bool locked);

  IdleWatcher& watcher_;
  platform::LoginSession& session_;
  platform::DisplaySelections& selections_;
  Log log_;
  std::optional<bool> hint_;
  QTimer deadline_;
};

}  // namespace idle
