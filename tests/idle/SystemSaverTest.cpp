// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher as the system's saver, with the X server's own saver, DPMS and
// logind's session scripted: the server's standard calls, its suspension,
// the monitor's power, lock now, and the lock before sleep.
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/desktop/FakeDisplaySelections.h"
#include "platform/desktop/FakeIdleSource.h"
#include "platform/desktop/FakeLoginSession.h"
#include "platform/desktop/FakeScreenCover.h"
#include "platform/desktop/FakeServerSaver.h"
#include "platform/system/FakeClock.h"
#include "platform/system/FakeFileWatch.h"
#include "platform/system/FakeSupervisedStarter.h"
#include "platform/system/System.h"
#include "tests/support/DriveFixture.h"
#include "tools/idle/IdleWatcher.h"
#include "tools/idle/SessionLock.h"

namespace {

using platform::ServerSaverEvent;

// Drives an IdleWatcher through scripted fakes and checks which runs it starts or ends and what it
// does to the X server's time-out and the monitor's power. Time passes only through idle.pass,
// server events come through server.send, and a run is over only when the test calls starter.end.
// Settings go onto the drive before watcher.start; a later change needs files.change to be
// noticed. The server's saver takes part only after takeServerSaver, so the lock tests leave it
// out. The last tests add a SessionLock, which ties the same watcher to logind's lock and sleep
// signals.
const QString kModule = QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR");
const QString kOther = QStringLiteral("C:\\WINDOWS\\STARS.SCR");
// Built from kModule, so it has to stay below it: globals of one source file are initialised in
// the order they are written.
const QString kRun = kModule + QStringLiteral(" /s");
// Matches the "60" seconds that the fixture's constructor writes; change both together.
constexpr qint64 kTimeoutMs = 60000;
constexpr qint64 kMinuteMs = 60000;

class SystemSaver : public ::testing::Test {
 protected:
  // The watcher member already exists when this body runs, so these files are in place for
  // start(), not for the watcher's constructor.
  SystemSaver() {
    drive.file(kModule, "the module").file(kOther, "another module");
    settings("60", "1", kModule);
  }

  // Rewrites both files whole but does not tell the watcher; once it has started, the test has to
  // call files.change() as well.
  void settings(const char* timeout, const char* powerOff, const QString& module) {
    drive.file(QStringLiteral("C:\\WINDOWS\\WIN.INI"), QByteArray("[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=") +
                                                           timeout + "\nScreenSavePowerOff=" + powerOff + "\n");
    drive.file(QStringLiteral("C:\\WINDOWS\\system.ini"), "[boot]\nScrnSave.EXE=" + module.toLatin1() + "\n");
  }
  // Puts a password in the data, which makes later runs of Glimmerby's module guarded. UsePassword
  // = 0 takes it away again.
  void guard() { drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")}); }

  void startTaken() {
    watcher.start();
    watcher.takeServerSaver(server);
  }
  // The session idle for a time-out, the server's saver on by then.
  void runByTimeout() {
    // Sent before the time passes, so that the server no longer holds the run back when the
    // session has been idle for 60000 ms.
    server.send(ServerSaverEvent::TimedOut);
    idle.pass(kTimeoutMs);
  }
  // Counts starts since the test began, ended runs included, so a second run shows as 2.
  size_t runsStarted() const { return starter.commands.size(); }
  QString log() const { return logged.join(QLatin1Char('\n')); }

  fixture::Drive drive;
  platform::FakeIdleSource idle;
  platform::FakeDisplaySelections selections;
  platform::FakeSupervisedStarter starter;
  platform::FakeScreenCover cover;
  platform::FakeFileWatch files;
  platform::FakeClock clock;
  platform::FakeServerSaver server;
  platform::FakeLoginSession session;
  QStringList logged;
  idle::Log record = [this](const QString& line) { logged << line; };
  // Declared last: it is built from the fakes and the log above, and so is destroyed before them.
  idle::IdleWatcher watcher{{idle, selections, starter, cover, files, clock}, record};
};

// The server keeps its own time-out, so that a program that suspends it is
// seen, but one that it takes; it gets its own back.
TEST_F(SystemSaver, TheServersTimeoutFollowsTheSettingsAndComesBack) {
  server.serverTimeout = 600;
  startTaken();
  EXPECT_EQ(server.serverTimeout, 60);
  // 40000 s is more than the server can take, so the server gets the longest value it allows and
  // not the setting itself.
  settings("40000", "1", kModule);
  files.change();
  EXPECT_EQ(server.serverTimeout, platform::kLongestServerTimeoutSeconds);
  watcher.giveServerSaverBack();
  EXPECT_EQ(server.serverTimeout, 600);
  // One take and one giveBack: the change of settings in between adjusts the time-out without
  // taking the saver again.
  EXPECT_EQ(server.calls, (QStringList{"take", "giveBack"}));
}

// XScreenSaverSuspend and "xset s off" hold the server's time-out back: the
// run waits for it, and comes with it.
TEST_F(SystemSaver, ARunWaitsForTheServersOwnTimeout) {
  startTaken();
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  EXPECT_FALSE(idle.idleWait()) << "no wake-up while the server holds the saver off";
  EXPECT_TRUE(watcher.status().heldByServer);
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  // The session has been idle for 120000 ms by now, twice the time-out, so the event alone is
  // enough to start the run.
  server.send(ServerSaverEvent::TimedOut);
  EXPECT_EQ(starter.commands, (std::vector<QString>{kRun}));
}

TEST_F(SystemSaver, WithTheServersSaverOnTheRunComesAtTheTimeout) {
  startTaken();
  server.saverOn = true;
  // 59999 ms, one short of the time-out; the next millisecond starts the run.
  idle.pass(kTimeoutMs - 1);
  EXPECT_EQ(runsStarted(), 0u);
  idle.pass(1);
  EXPECT_EQ(runsStarted(), 1u);
  // Its time-out passing during the run starts nothing more.
  server.send(ServerSaverEvent::TimedOut);
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(SystemSaver, ActivateFromAProgramStartsARunWhateverHoldsItOff) {
  startTaken();
  watcher.inhibit(QStringLiteral(":1.7"), QStringLiteral("mpv"), QStringLiteral("video"));
  // Activated is a program's explicit request, unlike TimedOut: it starts a run though no idle
  // time has passed and mpv's inhibition stands.
  server.send(ServerSaverEvent::Activated);
  EXPECT_EQ(runsStarted(), 1u);
}

// "xset s reset" and XResetScreenSaver are input: an unguarded run ends and
// the count starts again; SimulateUserActivity ends an unguarded run too. A
// guarded one stays.
TEST_F(SystemSaver, AResetEndsAnUnguardedRunAndStartsTheCountAgain) {
  startTaken();
  runByTimeout();
  // Set directly, without idle.input(), so that the Reset event is the only thing that tells the
  // watcher of activity.
  idle.idle = 0;
  server.send(ServerSaverEvent::Reset);
  EXPECT_EQ(starter.terminateCalls, 1);
  // Terminating only asks the run to end; the watcher can start another once the end is reported
  // here.
  starter.end({});
  // Lets the server's saver be on again, so that the second run depends on the idle time alone.
  server.saverOn = true;
  idle.pass(kTimeoutMs - 1);
  EXPECT_EQ(runsStarted(), 1u);
  idle.pass(1);
  EXPECT_EQ(runsStarted(), 2u);

  starter.end({});
  watcher.simulateActivity();
  EXPECT_EQ(starter.terminateCalls, 1) << "nothing to end";
  watcher.activate();
  watcher.simulateActivity();
  EXPECT_EQ(starter.terminateCalls, 2);
}

TEST_F(SystemSaver, AResetLeavesAGuardedRunUp) {
  guard();
  startTaken();
  runByTimeout();
  server.send(ServerSaverEvent::Reset);
  watcher.simulateActivity();
  // Both calls would end an unguarded run; with a password neither may, or activity alone would
  // get past the lock.
  EXPECT_EQ(starter.terminateCalls, 0);
  EXPECT_TRUE(watcher.active());
}

TEST_F(SystemSaver, TheMonitorGoesOffAfterTheMinutesOfTheRunAndInputCountsAgain) {
  settings("60", "2", kModule);
  startTaken();
  runByTimeout();
  // The minutes count from the start of the run: 119999 ms into it the monitor is still on.
  idle.pass(2 * kMinuteMs - 1);
  EXPECT_FALSE(server.poweredOff);
  idle.pass(1);
  EXPECT_TRUE(server.poweredOff);
  EXPECT_FALSE(idle.idleWait()) << "once for each stretch without input";

  // Input powers it up itself (the server does), and counts from there.
  idle.input();
  // The fake does not power up by itself, so the test plays the server's part.
  server.poweredOff = false;
  idle.pass(2 * kMinuteMs - 1);
  EXPECT_FALSE(server.poweredOff);
  idle.pass(1);
  EXPECT_TRUE(server.poweredOff);

  // A run that ends without input does not leave it dark.
  watcher.setActive(false);
  starter.end({});
  EXPECT_FALSE(server.poweredOff);
  // Just one powerOn, from the end of the run; the input further up made the watcher call none.
  EXPECT_EQ(server.calls.filter(QStringLiteral("powerOn")).size(), 1);
}

struct PowerCase {
  const char* name;
  // Text, not a number, because it is written into WIN.INI as it stands.
  const char* powerOff;
  bool dpms;
  const char* status;
};

void PrintTo(const PowerCase& power, std::ostream* out) { *out << power.name; }

// SystemSaver already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SystemSaverPower : public SystemSaver, public ::testing::WithParamInterface<PowerCase> {};

// Without DPMS, or with 0 minutes, the monitor is never turned off, and
// the status says which.
TEST_P(SystemSaverPower, NothingIsTurnedOff) {
  settings("60", GetParam().powerOff, kModule);
  server.dpms = GetParam().dpms;
  startTaken();
  runByTimeout();
  // A whole day, 86400000 ms, far beyond the one minute that the no_dpms case sets.
  idle.pass(24 * 60 * kMinuteMs);
  EXPECT_FALSE(server.calls.contains(QStringLiteral("powerOff")));
  EXPECT_EQ(watcher.status().power, QString::fromLatin1(GetParam().status));
}

// Each case takes away one condition only: the first has DPMS but 0 minutes, the second 1 minute
// but no DPMS.
INSTANTIATE_TEST_SUITE_P(
    Cases, SystemSaverPower,
    ::testing::Values(PowerCase{"never", "0", true, "the monitor is never turned off"},
                      PowerCase{"no_dpms", "1", false, "the display has no DPMS: the monitor is never turned off"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemSaver, APlayerThatSwitchedDpmsOffKeepsTheMonitorOn) {
  // The display still has DPMS here, it is merely disabled, which the watcher checks when the
  // minute is up.
  server.dpmsEnabled = false;
  startTaken();
  runByTimeout();
  idle.pass(kMinuteMs);
  EXPECT_FALSE(server.poweredOff);
  EXPECT_TRUE(log().contains(QStringLiteral("a program switched DPMS off"))) << log().toStdString();
  EXPECT_FALSE(idle.idleWait());
}

TEST_F(SystemSaver, LockStartsGlimmerbysOwnRunGuardedWhateverTheSystemSaverIs) {
  guard();
  settings("60", "1", kOther);
  watcher.start();
  const idle::LockOutcome outcome = watcher.lock();
  EXPECT_EQ(outcome.failure, QString());
  EXPECT_TRUE(outcome.guarded);
  EXPECT_EQ(starter.commands, (std::vector<QString>{kRun}));
  EXPECT_TRUE(watcher.status().guarded);
  EXPECT_TRUE(cover.shown());
  // A second lock finds the guarded run up and reports success without starting another.
  EXPECT_TRUE(watcher.lock().guarded);
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(SystemSaver, LockWithoutAPasswordSaysSoAndStartsAnOrdinaryRun) {
  watcher.start();
  const idle::LockOutcome outcome = watcher.lock();
  // An empty failure means that a run came up, not that it is guarded; callers have to look at
  // guarded as well.
  EXPECT_EQ(outcome.failure, QString());
  EXPECT_FALSE(outcome.guarded);
  EXPECT_TRUE(outcome.said.contains(QStringLiteral("nothing to lock with"))) << outcome.said.toStdString();
  EXPECT_TRUE(logged.contains(outcome.said));
  EXPECT_EQ(runsStarted(), 1u);
  EXPECT_FALSE(watcher.status().guarded);
}

TEST_F(SystemSaver, AnUnguardedRunMakesWayForTheLock) {
  settings("60", "1", kOther);
  watcher.start();
  watcher.activate();
  // Set only after the run has started, so that run stays unguarded while the lock finds a
  // password.
  guard();
  // The outcome already says guarded while the old run is still ending; the guarded one starts
  // only after its end is reported.
  EXPECT_TRUE(watcher.lock().guarded);
  EXPECT_EQ(starter.terminateCalls, 1);
  EXPECT_EQ(runsStarted(), 1u);
  starter.end({});
  EXPECT_EQ(starter.commands, (std::vector<QString>{kOther + QStringLiteral(" /s"), kRun}));
  EXPECT_TRUE(watcher.status().guarded);
}

TEST_F(SystemSaver, ARunThatAnotherProgramStartedCannotBeLocked) {
  guard();
  watcher.start();
  // The selection is owned although this watcher started nothing, which is how it recognises
  // another program's run.
  selections.setOwned(idle::kRunSelection, true);
  EXPECT_TRUE(watcher.lock().failure.contains(QStringLiteral("another program")));
  EXPECT_EQ(runsStarted(), 0u);
}

// logind's Lock locks, and its LockedHint follows the guarded run, however
// that came up and until it ends.
TEST_F(SystemSaver, LogindsLockLocksAndTheLockedHintFollowsTheGuardedRun) {
  guard();
  watcher.start();
  idle::SessionLock lock(watcher, session, selections, record);
  session.lock();
  EXPECT_TRUE(watcher.status().guarded);
  starter.end({});
  drive.params({.UsePassword = 0});
  watcher.activate();
  // False before the lock, true for the guarded run, false after its end; the unguarded run at the
  // close adds no hint.
  EXPECT_EQ(session.hints, (std::vector<bool>{false, true, false}));
}

TEST_F(SystemSaver, SleepWaitsUntilTheLockedScreenIsCovered) {
  guard();
  watcher.start();
  idle::SessionLock lock(watcher, session, selections, record);
  EXPECT_TRUE(session.delayingSleep()) << "the delay is taken at start";
  session.prepareForSleep(true);
  EXPECT_TRUE(watcher.status().guarded);
  EXPECT_TRUE(session.delayingSleep());
  // The run's window showing is what releases the delay; a started run alone does not, as the
  // check before it proves.
  selections.showOwnerWindow(idle::kRunSelection);
  EXPECT_FALSE(session.delayingSleep());

  // Woken, it takes the delay again; a screen locked already sleeps at once.
  session.prepareForSleep(false);
  EXPECT_TRUE(session.delayingSleep());
  // One taken at the start and one on waking.
  EXPECT_EQ(session.inhibitorsTaken, 2);
  session.prepareForSleep(true);
  EXPECT_FALSE(session.delayingSleep());
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(SystemSaver, ARunThatNeverShowsHoldsSleepOffOnlyUntilTheDeadline) {
  guard();
  watcher.start();
  idle::SessionLock lock(watcher, session, selections, record);
  session.prepareForSleep(true);
  EXPECT_TRUE(session.delayingSleep());
  // Called by hand in place of waiting for the real deadline.
  lock.sleepDeadlinePassed();
  EXPECT_FALSE(session.delayingSleep());
}

TEST_F(SystemSaver, SleepIsNotHeldWhenNoRunCanStart) {
  guard();
  // Makes the start fail, so no window will ever show and waiting for one would only delay sleep.
  starter.codes = {platform::kFileNotFound};
  watcher.start();
  idle::SessionLock lock(watcher, session, selections, record);
  session.prepareForSleep(true);
  EXPECT_FALSE(session.delayingSleep());
}

TEST_F(SystemSaver, NoDelayInhibitorIsSaid) {
  // Has to be set before the SessionLock is built, since that is when it asks for the delay.
  session.inhibitError = QStringLiteral("Access denied");
  watcher.start();
  idle::SessionLock lock(watcher, session, selections, record);
  EXPECT_TRUE(log().contains(QStringLiteral("logind gave no delay inhibitor: Access denied"))) << log().toStdString();
}

}  // namespace
