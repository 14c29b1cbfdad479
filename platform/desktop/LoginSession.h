// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The login session as systemd-logind keeps it: its requests to lock the
// screen, the machine's sleep, which waits for the screen to be locked
// through a delay inhibitor, and the session's hint that it is locked.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class LoginSession {
 public:
  virtual ~LoginSession() = default;
  // Runs, from the event loop, when logind asks the session to lock
  // ("loginctl lock-session", a lid closed).
  virtual void onLock(std::function<void()> handler) = 0;
  // Runs, from the event loop, when the machine is about to sleep (true)
  // and when it has woken (false).
  virtual void onPrepareForSleep(std::function<void(bool sleeping)> handler) = 0;
  // Takes a delay inhibitor on sleep, when none is held: the machine waits
  // for allowSleep(), a few seconds at most. Returns why it could not.
  virtual QString delaySleep() = 0;
  // Releases the inhibitor; nothing when none is held.
  virtual void allowSleep() = 0;
  virtual bool delayingSleep() const = 0;
  // Sets the session's LockedHint.
  virtual void setLockedHint(bool locked) = 0;
};

// The session of this program (XDG_SESSION_ID, else its process's, else the
// user's graphical session) on the system bus. nullptr with the reason in error when there is no system bus,
// no logind on it, or no session of this program's.
std::unique_ptr<LoginSession> makeLogindSession(QString* error);

}  // namespace platform
