// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The runs this program starts, as their parent. A guarded run's screen is
// covered from its start (below the run's own windows) to its normal end:
// when it dies, the cover takes the screen and the input at once and the run
// starts again; one that keeps failing is started again after a growing
// pause. A guarded run that ends after an error it has shown (it cannot go
// on without its data file) leaves the screen locked, with a box on the
// cover that takes the password the run was guarded by. An unguarded run
// that fails just ends.
#include <QDateTime>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>

#include "platform/desktop/DisplaySelections.h"
#include "platform/desktop/ScreenCover.h"
#include "platform/system/Clock.h"
#include "platform/system/SupervisedStarter.h"
#include "tools/idle/Log.h"
#include "tools/idle/RunGuard.h"
#include "tools/idle/SharedTries.h"

namespace idle {

// A run that ends sooner than this after its start failed at once.
inline constexpr qint64 kSteadyRunMs = 10000;
// The pauses before starting a run that keeps failing: the first, doubled
// each time, up to the last.
inline constexpr qint64 kFirstPauseMs = 1000;
inline constexpr qint64 kLongestPauseMs = 60000;
// Reads the guard of a run's command line afresh (readRunGuard).
using GuardReader = std::function<GuardReading(const QString& commandLine)>;

class RunSupervisor {
 public:
  RunSupervisor(platform::SupervisedStarter& starter, platform::ScreenCover& cover,
                platform::DisplaySelections& selections, platform::Clock& clock, Log log,
                GuardReader readGuard = [](const QString& commandLine) { return readRunGuard(commandLine); },
                TriesStore tries = dataFileTries());

  // Starts a run of the command line; a guarded one stays guarded until it
  // ends normally or its password is given. Returns the start code (32 or
  // more: started).
  int start(const QString& commandLine, const GuardReading& guard);
  // A run is up, or a guarded one is being started again, or its screen
  // waits locked for the password.
  bool running() const { return starter_.running() || restartPending() || askingPassword_; }
  bool guarded() const { return (running() || adopted_) && guarded_; }
  bool restartPending() const { return pauseMs_.has_value(); }
  // How many runs in a row failed soon after their start; 0 after a normal end.
  int failuresInARow() const { return quickFailures_; }
  // Ends an unguarded run (SIGTERM); false for a guarded one, which only
  // its own rules end.
  bool stop();
  // Runs once each time the supervisor is done with a run: it ended
  // normally, or it failed unguarded.
  void onFinished(std::function<void()> handler) { onFinished_ = std::move(handler); }

  // The pause before the next start of a guarded run that failed, while one
  // is pending; the timer calls retry() when it has passed (tests directly).
  std::optional<qint64> pendingPauseMs() const { return pauseMs_; }
  void retry();

  // A restarted run has a window of its own on the screen (its blank screen,
  // or a message box): it is about to take the keyboard and the pointer, so
  // the cover lets them go, and keeps the focus meanwhile. A run that shows
  // nothing leaves the screen locked: a password guards it.
  void handOver();
  bool handingOver() const { return handingOver_; }

  // The run says a password guards it where this program read that none
  // does (the settings changed, or could not be read, meanwhile): it is
  // guarded from now on, its password read when it is needed.
  void runSaysGuarded();

  // Takes over a guarded run that is up but is not this program's child (a
  // copy of this program started it, and died): its screen is covered from
  // now on, and when it ends, however it ends (which cannot be known of a
  // run not one's own), the cover's box takes the password.
  // Over a cover that a copy of this program left (leftLocked), settings
  // that guard nothing do not open the screen once the run has ended.
  void adopt(const QString& commandLine, const GuardReading& guard, bool leftLocked = false);
  bool adopted() const { return adopted_; }
  void adoptedRunEnded();

  // Takes over a screen that a copy of this program left locked as it died
  // (its cover outlived it) with no run up: locked at once, and the cover's
  // box takes the password that the settings hold. Without one there (the
  // settings cannot be read, or hold none) it stays locked.
  void lockLeftScreen(const QString& commandLine, const GuardReading& guard);

  // The cover's box takes the password, once a guarded run has ended after
  // an error, until the password is given; the wait after a wrong one, while
  // it lasts (the timer calls reopen() when it has passed; tests directly).
  // The wrong ones in a row count with the module's own (TriesStore).
  bool askingPassword() const { return askingPassword_; }
  std::optional<qint64> passwordWaitMs() const { return passwordWaitMs_; }
  void reopen();

 private:
  void ended(const platform::ChildEnd& how);
  void endedAfterError();
  void askPassword(const QString& message);
  void passwordEntered(const QString& entry);
  void wrongPassword();
  void waitForNextTry(qint64 waitMs);
  void rightPassword();
  // Reads the guard again when its password is not known (the settings were
  // locked): true when the run turns out unguarded after all.
  bool learnPassword();
  void giveScreenBack();
  void failedGuarded(const QString& why);
  void restart();
  void finish();
  // The next pause, growing while the run keeps failing at once.
  qint64 nextPause();

  platform::SupervisedStarter& starter_;
  platform::ScreenCover& cover_;
  platform::DisplaySelections& selections_;
  platform::Clock& clock_;
  Log log_;
  QString command_;
  bool guarded_ = false;
  std::optional<QString> password_;  // of the guarded run, when known
  GuardReader readGuard_;
  bool askingPassword_ = false;
  bool passwordRequired_ = false;  // settings that guard nothing do not open the screen
  bool adopted_ = false;
  std::optional<qint64> passwordWaitMs_;
  TriesStore triesStore_;
  glim::PasswordTries tries_;
  QTimer passwordTimer_;
  bool stopping_ = false;  // ended on request: however it ends, that is its normal end
  QDateTime startedAt_;
  int quickFailures_ = 0;
  std::optional<qint64> pauseMs_;
  QTimer retryTimer_;
  bool handingOver_ = false;
  std::function<void()> onFinished_;
};

}  // namespace idle
