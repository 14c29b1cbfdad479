// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/RunSupervisor.h"

#include <algorithm>

#include "main/Password.h"
#include "platform/system/System.h"
#include "platform/window/ProgramEnd.h"
#include "tools/idle/IdleServices.h"
#include "tools/idle/StartCode.h"

namespace idle {

namespace {

const QString kAskPassword = QStringLiteral(
    "Glimmerby cannot read its data file.\n"
    "The screen stays locked: type the password and press Enter.");
const QString kAskAfterAdoptedRun = QStringLiteral(
    "The screen saver ended while the screen was locked.\n"
    "The screen stays locked: type the password and press Enter.");
const QString kAskAfterLeftCover = QStringLiteral(
    "Glimmerby's screen saver service ended while the screen was locked.\n"
    "The screen stays locked: type the password and press Enter.");
const QString kNoPasswordToCheck = QStringLiteral(
    "Glimmerby's settings hold no password now, so the password cannot be checked.\n"
    "The screen stays locked.");
const QString kAskAgain = QStringLiteral("That is not the password.\nType it again and press Enter.");
const QString kWaitAfterWrong = QStringLiteral("That is not the password.\nYou can try again in %1 seconds.");
const QString kCannotCheck = QStringLiteral(
    "The data file still cannot be read, so the password cannot be checked.\n"
    "Try again once it can be read.");

}  // namespace

RunSupervisor::RunSupervisor(platform::SupervisedStarter& starter, platform::ScreenCover& cover,
                             platform::DisplaySelections& selections, platform::Clock& clock, Log log,
                             GuardReader readGuard, TriesStore tries)
    : starter_(starter),
      cover_(cover),
      selections_(selections),
      clock_(clock),
      log_(std::move(log)),
      readGuard_(std::move(readGuard)),
      triesStore_(std::move(tries)) {
  retryTimer_.setSingleShot(true);
  QObject::connect(&retryTimer_, &QTimer::timeout, [this] { retry(); });
  passwordTimer_.setSingleShot(true);
  QObject::connect(&passwordTimer_, &QTimer::timeout, [this] { reopen(); });
}

// The cover goes up first, so that it lies below the run's windows and is
// there the moment they vanish.
int RunSupervisor::start(const QString& commandLine, const GuardReading& guard) {
  if (running()) return platform::kOutOfResources;
  command_ = commandLine;
  guarded_ = guard.guarded;
  password_ = guard.password;
  stopping_ = false;
  if (guarded_) cover_.show();
  startedAt_ = clock_.now();
  const int code = starter_.start(command_, [this](const platform::ChildEnd& how) { ended(how); });
  if (code < 32 && guarded_) {
    cover_.hide();
    guarded_ = false;
    password_.reset();
  }
  return code;
}

bool RunSupervisor::stop() {
  if (guarded()) return false;
  stopping_ = starter_.running();
  starter_.terminate();
  return true;
}

void RunSupervisor::retry() {
  if (!pauseMs_) return;
  retryTimer_.stop();
  restart();
}

void RunSupervisor::handOver() {
  if (!handingOver_) return;
  handingOver_ = false;
  cover_.unlock();
}

void RunSupervisor::ended(const platform::ChildEnd& how) {
  if (handingOver_) selections_.whenOwnerShows(kRunSelection, nullptr);
  handingOver_ = false;
  if (guarded_ && !stopping_ && !how.bySignal && how.code == platform::kExitAfterError) {
    endedAfterError();
    return;
  }
  if (how.normal() || stopping_) {
    quickFailures_ = 0;
    if (guarded_) cover_.hide();
    finish();
    return;
  }
  // A failure after a steady run starts a new count.
  const bool quick = startedAt_.msecsTo(clock_.now()) < kSteadyRunMs;
  quickFailures_ = quick ? quickFailures_ + 1 : 1;
  if (guarded_) {
    failedGuarded(how.describe());
    return;
  }
  if (quickFailures_ == 1) log_(QStringLiteral("the run %1 ended: %2").arg(command_, how.describe()));
  // Said again only as the count doubles: a few lines however long it lasts.
  if (quickFailures_ > 1 && (quickFailures_ & (quickFailures_ - 1)) == 0)
    log_(QStringLiteral("the run %1 keeps failing: %2 failed starts in a row, the last %3; it is tried again "
                        "after each idle time-out, and said again at %4")
             .arg(command_)
             .arg(quickFailures_)
             .arg(how.describe())
             .arg(quickFailures_ * 2));
  finish();
}

// The run told the person why it cannot go on, and can check no password
// any more: the screen stays locked, and the cover's box takes the password
// that guarded the run.
void RunSupervisor::endedAfterError() {
  quickFailures_ = 0;
  cover_.lock();
  if (!password_ && learnPassword()) {
    log_(QStringLiteral("the run %1 ended after an error it showed, and its settings guard nothing; the screen is "
                        "given back")
             .arg(command_));
    giveScreenBack();
    return;
  }
  log_(QStringLiteral("the guarded run %1 ended after an error it showed; the screen stays locked until the "
                      "password is given")
           .arg(command_));
  askPassword(kAskPassword);
}

void RunSupervisor::runSaysGuarded() {
  if (!starter_.running() || guarded_) return;
  guarded_ = true;
  cover_.show();
  log_(QStringLiteral("the run %1 says a password guards it; its screen is covered as a guarded run's").arg(command_));
}

void RunSupervisor::adopt(const QString& commandLine, const GuardReading& guard, bool leftLocked) {
  if (running() || !guard.guarded) return;
  command_ = commandLine;
  guarded_ = true;
  password_ = guard.password;
  passwordRequired_ = leftLocked;
  adopted_ = true;
  cover_.show();
}

void RunSupervisor::adoptedRunEnded() {
  if (!adopted_) return;
  adopted_ = false;
  cover_.lock();
  log_(QStringLiteral("the guarded run that was taken over ended; the screen stays locked until the password is "
                      "given"));
  askPassword(kAskAfterAdoptedRun);
}

// The copy that died knew the password its lock was guarded by; this one
// has only the settings. Settings that hold none (laid out afresh, as when
// the data file was gone) cannot open a screen locked by one.
void RunSupervisor::lockLeftScreen(const QString& commandLine, const GuardReading& guard) {
  if (running() || adopted_) return;
  command_ = commandLine;
  guarded_ = true;
  password_ = guard.password;
  passwordRequired_ = true;
  cover_.lock();
  log_(QStringLiteral("the screen was left locked by a copy of this program that ended; it stays locked until the "
                      "password is given"));
  if (password_) askPassword(kAskAfterLeftCover);
  else askPassword(guard.problem.isEmpty() ? kNoPasswordToCheck : kAskPassword);
}

// A wait that wrong passwords earned before (in the module's box, or before
// a kill) goes on first. A count that cannot be read leaves the one in
// memory: the password cannot be checked without the data file either,
// unless this program kept it.
void RunSupervisor::askPassword(const QString& message) {
  askingPassword_ = true;
  if (const std::optional<glim::PasswordTries> stored = triesStore_.read()) tries_ = glim::LaterTries(tries_, *stored);
  const qint64 left = glim::WaitLeft(tries_, clock_.now()).count();
  if (left > 0) {
    waitForNextTry(left);
    return;
  }
  cover_.askPassword(message, [this](const QString& entry) { passwordEntered(entry); });
}

void RunSupervisor::passwordEntered(const QString& entry) {
  if (!askingPassword_ || passwordWaitMs_) return;
  const bool unguarded = !password_ && learnPassword();
  if (unguarded && !passwordRequired_) {
    giveScreenBack();
    return;
  }
  if (!password_) {
    cover_.askPassword(unguarded ? kNoPasswordToCheck : kCannotCheck,
                       [this](const QString& again) { passwordEntered(again); });
    return;
  }
  if (!glim::PasswordMatches(entry, *password_)) {
    wrongPassword();
    return;
  }
  log_(QStringLiteral("the password was given; the screen is given back"));
  rightPassword();
  giveScreenBack();
}

// Each wrong password makes the next one wait longer: guessing is slow.
// The count is stored before the box says so: a kill now cannot undo it.
void RunSupervisor::wrongPassword() {
  tries_ = {tries_.Failed + 1, clock_.now()};
  triesStore_.store(tries_);
  waitForNextTry(glim::WaitLeft(tries_, clock_.now()).count());
}

void RunSupervisor::waitForNextTry(qint64 waitMs) {
  passwordWaitMs_ = waitMs;
  cover_.askPassword(kWaitAfterWrong.arg((waitMs + 999) / 1000), nullptr);
  passwordTimer_.start(static_cast<int>(waitMs));
}

void RunSupervisor::rightPassword() {
  if (tries_.Failed == 0) return;
  tries_ = {0, tries_.LastFailed};
  triesStore_.store(tries_);
}

void RunSupervisor::reopen() {
  if (!passwordWaitMs_) return;
  passwordTimer_.stop();
  passwordWaitMs_.reset();
  cover_.askPassword(kAskAgain, [this](const QString& entry) { passwordEntered(entry); });
}

bool RunSupervisor::learnPassword() {
  const GuardReading reading = readGuard_(command_);
  if (reading.password) password_ = reading.password;
  return reading.problem.isEmpty() && !reading.guarded;
}

void RunSupervisor::giveScreenBack() {
  askingPassword_ = false;
  passwordRequired_ = false;
  passwordWaitMs_.reset();
  passwordTimer_.stop();
  cover_.hide();
  finish();
}

// The cover takes the screen and the input before anything else is done.
void RunSupervisor::failedGuarded(const QString& why) {
  cover_.lock();
  if (!password_) learnPassword();
  const qint64 pause = nextPause();
  if (quickFailures_ == 1)
    log_(QStringLiteral("the guarded run %1 ended: %2; the screen stays covered and the run starts again")
             .arg(command_, why));
  if (quickFailures_ == 2)
    log_(QStringLiteral("the guarded run %1 keeps failing (%2); it is started again after a growing pause, up to "
                        "%3 s, and the screen stays covered meanwhile")
             .arg(command_, why)
             .arg(kLongestPauseMs / 1000));
  if (pause == 0) {
    restart();
    return;
  }
  pauseMs_ = pause;
  retryTimer_.start(static_cast<int>(pause));
}

// The cover keeps the grab until the new run is up and takes it in turn:
// waited for from before its start, so that its claim cannot come first.
void RunSupervisor::restart() {
  pauseMs_.reset();
  startedAt_ = clock_.now();
  handingOver_ = true;
  selections_.whenOwnerShows(kRunSelection, [this] { handOver(); });
  const int code = starter_.start(command_, [this](const platform::ChildEnd& how) { ended(how); });
  if (code >= 32) return;
  handingOver_ = false;
  selections_.whenOwnerShows(kRunSelection, nullptr);
  ++quickFailures_;
  failedGuarded(startFailure(command_, code));
}

void RunSupervisor::finish() {
  guarded_ = false;
  password_.reset();
  if (onFinished_) onFinished_();
}

qint64 RunSupervisor::nextPause() {
  if (quickFailures_ <= 1) return 0;
  const int doublings = std::min(quickFailures_ - 2, 16);
  return std::min(kFirstPauseMs << doublings, kLongestPauseMs);
}

}  // namespace idle
