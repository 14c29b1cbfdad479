// SPDX-License-Identifier: GPL-3.0-or-later
// The idle decision as the watcher makes it, with a scripted idle source,
// clock and program start: when a run starts, what holds it off, and how the
// idle count starts again.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

#include "platform/desktop/FakeDisplaySelections.h"
#include "platform/desktop/InstanceGuard.h"
#include "platform/desktop/FakeIdleSource.h"
#include "platform/desktop/FakeScreenCover.h"
#include "platform/system/FakeClock.h"
#include "platform/system/FakeFileWatch.h"
#include "platform/system/FakeSupervisedStarter.h"
#include "platform/system/System.h"
#include "tests/support/DriveFixture.h"
#include "tools/idle/IdleWatcher.h"

namespace {

using idle::IdleWatcher;
using Removal = idle::Inhibitors::Removal;

const QString kModule = QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR");
const QString kRun = kModule + QStringLiteral(" /s");
const QString kBrowser = QStringLiteral(":1.10");
constexpr qint64 kTimeoutMs = 60000;
const platform::ChildEnd kNormalEnd{};

class Watcher : public ::testing::Test {
 protected:
  Watcher() {
    drive.file(kModule, "the module");
    saverSettings("1", "60", kModule);
  }

  void saverSettings(const char* active, const char* timeout, const QString& module) {
    drive.file(QStringLiteral("C:\\WINDOWS\\WIN.INI"),
               QByteArray("[Windows]\nScreenSaveActive=") + active + "\nScreenSaveTimeOut=" + timeout + "\n");
    drive.file(QStringLiteral("C:\\WINDOWS\\system.ini"), "[boot]\nScrnSave.EXE=" + module.toLatin1() + "\n");
  }

  // The settings written while the watcher runs, as the file watch reports.
  void changeSettings(const char* active, const char* timeout, const QString& module = kModule) {
    saverSettings(active, timeout, module);
    files.change();
  }

  size_t runsStarted() const { return starter.commands.size(); }

  // The next run starts when a full time-out has passed from now, and not a
  // millisecond before.
  testing::AssertionResult nextRunAfterATimeout() {
    const size_t before = runsStarted();
    idle.pass(kTimeoutMs - 1);
    if (runsStarted() != before) return testing::AssertionFailure() << "a run started before the time-out";
    idle.pass(1);
    if (runsStarted() != before + 1) return testing::AssertionFailure() << "no run at the time-out";
    return testing::AssertionSuccess();
  }
  void later(qint64 ms) { clock.time = clock.time.addMSecs(ms); }

  fixture::Drive drive;
  platform::FakeIdleSource idle;
  platform::FakeDisplaySelections selections;
  platform::FakeSupervisedStarter starter;
  platform::FakeScreenCover cover;
  platform::FakeFileWatch files;
  platform::FakeClock clock;
  QStringList logged;
  IdleWatcher watcher{{idle, selections, starter, cover, files, clock}, [this](const QString& line) { logged << line; }};
};

TEST_F(Watcher, TheRunStartsWhenTheTimeoutIsReachedAndNotBefore) {
  watcher.start();
  EXPECT_EQ(files.files, (QStringList{"C:\\WINDOWS\\WIN.INI", "C:\\WINDOWS\\system.ini"}));
  EXPECT_TRUE(nextRunAfterATimeout());
  EXPECT_EQ(starter.commands, (std::vector<QString>{kRun}));
  EXPECT_TRUE(watcher.active());
  EXPECT_FALSE(cover.shown());
}

TEST_F(Watcher, InputStartsTheCountAgain) {
  watcher.start();
  idle.pass(kTimeoutMs - 1000);
  idle.input();
  EXPECT_TRUE(nextRunAfterATimeout());
}

TEST_F(Watcher, ASessionAlreadyIdleIsCountedFromTheStart) {
  idle.idle = 5 * kTimeoutMs;
  watcher.start();
  idle.pass(kTimeoutMs - 1);
  EXPECT_EQ(runsStarted(), 0u);
  // Input moves the count back to the server's own 0.
  ASSERT_TRUE(idle.waitingForInput());
  idle.input();
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(Watcher, NoSecondRunWhileOneIsUpAndTheCountStartsAgainWhenItEnds) {
  watcher.start();
  idle.pass(kTimeoutMs);
  ASSERT_EQ(runsStarted(), 1u);
  EXPECT_FALSE(idle.idleWait().has_value());
  idle.pass(10 * kTimeoutMs);
  EXPECT_EQ(runsStarted(), 1u);

  // The run ended on input, by its own rules.
  idle.input();
  idle.pass(200);
  starter.end(kNormalEnd);
  EXPECT_FALSE(watcher.active());
  EXPECT_TRUE(nextRunAfterATimeout());
}

TEST_F(Watcher, ARunThatEndsWithoutInputIsFollowedByAFullTimeout) {
  watcher.start();
  idle.pass(kTimeoutMs);
  starter.end(kNormalEnd);
  idle.pass(0);
  EXPECT_TRUE(nextRunAfterATimeout());
}

TEST_F(Watcher, ARunStartedByHandCountsAsActive) {
  watcher.start();
  idle.pass(kTimeoutMs / 2);
  selections.setOwned(idle::kRunSelection, true);
  EXPECT_TRUE(watcher.active());
  EXPECT_TRUE(watcher.status().running);
  EXPECT_FALSE(watcher.status().startedHere);
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  // It cannot be ended from here.
  EXPECT_FALSE(watcher.setActive(false));

  selections.setOwned(idle::kRunSelection, false);
  EXPECT_FALSE(watcher.active());
  EXPECT_TRUE(nextRunAfterATimeout());
}

TEST_F(Watcher, AnInhibitionHoldsTheRunOffUntilUnInhibit) {
  watcher.start();
  const quint32 cookie = watcher.inhibit(kBrowser, QStringLiteral("Firefox"), QStringLiteral("video"));
  idle.pass(10 * kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  EXPECT_EQ(watcher.uninhibit(QStringLiteral(":1.99"), cookie), Removal::NotTheCallers);
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);

  // The film has ended: the count starts from the end of the inhibition.
  EXPECT_EQ(watcher.uninhibit(kBrowser, cookie), Removal::Removed);
  EXPECT_TRUE(nextRunAfterATimeout());
}

TEST_F(Watcher, AnInhibitionEndsWhenItsCallerLeavesTheBus) {
  watcher.start();
  watcher.inhibit(kBrowser, QStringLiteral("Firefox"), QStringLiteral("video"));
  watcher.inhibit(kBrowser, QStringLiteral("Firefox"), QStringLiteral("audio"));
  idle.pass(2 * kTimeoutMs);
  watcher.callerLeft(QStringLiteral(":1.50"));
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);

  watcher.callerLeft(kBrowser);
  EXPECT_TRUE(watcher.status().inhibitions.empty());
  watcher.inhibit(kBrowser, QStringLiteral("Fire\nfox"), QStringLiteral("a\n\nfilm"));
  EXPECT_EQ(watcher.status().inhibitions.front().reason, QStringLiteral("a film"));
  EXPECT_EQ(logged.last(), QStringLiteral("inhibited by Fire fox (a film)"));
  watcher.inhibit(QStringLiteral(":1.51"), QStringLiteral(" \n "), QString());
  EXPECT_EQ(logged.last(), QStringLiteral("inhibited by an unnamed program"));
  watcher.callerLeft(kBrowser);
  watcher.callerLeft(QStringLiteral(":1.51"));
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(Watcher, ScreenSaveActiveZeroKeepsItOffUntilTheFileSaysOne) {
  saverSettings("0", "60", kModule);
  watcher.start();
  idle.pass(10 * kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  EXPECT_FALSE(idle.idleWait().has_value());

  changeSettings("1", "60");
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(Watcher, InputWhileSwitchedOffCountsWhenSwitchedOn) {
  idle.idle = 5 * kTimeoutMs;
  saverSettings("0", "60", kModule);
  watcher.start();
  idle.input();
  idle.pass(kTimeoutMs / 2);
  changeSettings("1", "60");
  EXPECT_EQ(idle.idleWait(), kTimeoutMs);
}

TEST_F(Watcher, ANewTimeoutAppliesAtOnce) {
  watcher.start();
  idle.pass(4000);
  changeSettings("1", "5");
  EXPECT_EQ(idle.idleWait(), 5000);
  idle.pass(1000);
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(Watcher, AModuleThatCannotStartIsSaidOnceAndTriedAgainWhenTheFilesChange) {
  changeSettings("1", "60", QStringLiteral("C:\\WINDOWS\\NOSUCH.SCR"));
  starter.codes = {platform::kFileNotFound, platform::kFileNotFound};
  watcher.start();
  idle.pass(kTimeoutMs);
  idle.input();
  idle.pass(5 * kTimeoutMs);
  EXPECT_EQ(runsStarted(), 1u);
  EXPECT_EQ(logged.filter(QStringLiteral("NOSUCH.SCR does not exist")).size(), 1) << logged.join('\n').toStdString();

  files.change();
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 2u);
  idle.input();
  files.change();
  idle.pass(kTimeoutMs);
  EXPECT_EQ(runsStarted(), 3u);
  EXPECT_TRUE(watcher.active());
}

TEST_F(Watcher, AProblemWithTheFilesIsSaidOnceWhileItLasts) {
  drive.file(QStringLiteral("C:\\WINDOWS\\WIN.INI"), "[Windows]\nScreenSaveActive=1\nScreenSaveTimeOut=soon\n");
  watcher.start();
  files.change();
  files.change();
  EXPECT_EQ(logged.filter(QStringLiteral("ScreenSaveTimeOut=soon")).size(), 1);
  EXPECT_EQ(idle.idleWait(), idle::kDefaultTimeoutSeconds * 1000);
}

TEST_F(Watcher, AGuardedRunIsCoveredFromItsStart) {
  drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")});
  watcher.start();
  idle.pass(kTimeoutMs);
  EXPECT_TRUE(cover.shown());
  EXPECT_FALSE(cover.locked());
  EXPECT_TRUE(watcher.status().guarded);
  EXPECT_FALSE(watcher.setActive(false));
  EXPECT_EQ(starter.terminateCalls, 0);
}

TEST_F(Watcher, ARestartedGuardedRunGetsTheInputOnceItShowsAWindow) {
  drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")});
  watcher.start();
  idle.pass(kTimeoutMs);
  selections.setOwned(idle::kRunSelection, true);
  later(30000);
  selections.setOwned(idle::kRunSelection, false);
  starter.end(platform::ChildEnd{true, 9});
  EXPECT_TRUE(cover.locked());
  EXPECT_EQ(runsStarted(), 2u);
  selections.setOwned(idle::kRunSelection, true);
  EXPECT_TRUE(cover.locked());
  selections.showOwnerWindow(idle::kRunSelection);
  EXPECT_FALSE(cover.locked());
  EXPECT_TRUE(cover.shown());
  EXPECT_TRUE(watcher.active());
}

TEST_F(Watcher, ActivateStartsARunAtOnceWhateverHoldsItOff) {
  saverSettings("0", "60", kModule);
  watcher.start();
  watcher.inhibit(kBrowser, QStringLiteral("Firefox"), QStringLiteral("video"));
  EXPECT_EQ(watcher.activate(), QString());
  EXPECT_EQ(runsStarted(), 1u);
  EXPECT_EQ(watcher.activate(), QString());
  EXPECT_EQ(runsStarted(), 1u);
}

TEST_F(Watcher, ActivateSaysWhyItCannot) {
  saverSettings("1", "60", QString());
  watcher.start();
  EXPECT_TRUE(watcher.activate().contains(QStringLiteral("ScrnSave.EXE")));
  starter.codes = {platform::kNotExecutable};
  changeSettings("1", "60");
  EXPECT_EQ(watcher.activate(), QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR is not executable"));
  EXPECT_FALSE(watcher.active());
  // Said in the log too, not only to the caller.
  EXPECT_EQ(logged.last(), QStringLiteral("a run was asked for, but C:\\WINDOWS\\GLIMRBY.SCR is not executable"));
}

// Each idle time-out tries the run again; its start is said once, and its
// failures with a count that is said again only as it doubles.
TEST_F(Watcher, AModuleThatKeepsFailingIsSaidWithACountNotAtEachStart) {
  drive.withoutDatabase();
  watcher.start();
  for (int attempt = 0; attempt < 8; ++attempt) {
    idle.pass(kTimeoutMs);
    starter.end(platform::ChildEnd{false, 1});
  }
  EXPECT_EQ(runsStarted(), 8u);
  EXPECT_EQ(logged.filter(QStringLiteral("started ")).size(), 1) << logged.join('\n').toStdString();
  EXPECT_EQ(logged.filter(QStringLiteral("ended: exit status 1")).size(), 1);
  const QStringList counted = logged.filter(QStringLiteral("failed starts in a row"));
  ASSERT_EQ(counted.size(), 3) << logged.join('\n').toStdString();
  EXPECT_TRUE(counted.last().contains(QStringLiteral(": 8 failed starts in a row, the last exit status 1;")))
      << counted.last().toStdString();

  // The settings it has no data file for are said once while that lasts.
  EXPECT_EQ(logged.filter(QStringLiteral("cannot read the password setting")).size(), 1)
      << logged.join('\n').toStdString();

  // A run that ends normally starts the count again: the next start is said.
  idle.pass(kTimeoutMs);
  starter.end(kNormalEnd);
  idle.pass(kTimeoutMs);
  EXPECT_EQ(logged.filter(QStringLiteral("started ")).size(), 2);
}

// After failures, a start of another run is said even while the count stands.
TEST_F(Watcher, AnotherRunAfterFailuresIsSaid) {
  const QString other = QStringLiteral("C:\\WINDOWS\\STARS.SCR");
  drive.file(other, "another module");
  watcher.start();
  for (int attempt = 0; attempt < 2; ++attempt) {
    idle.pass(kTimeoutMs);
    starter.end(platform::ChildEnd{false, 1});
  }
  changeSettings("1", "60", other);
  idle.pass(kTimeoutMs);
  const QStringList started = logged.filter(QStringLiteral("started "));
  ASSERT_EQ(started.size(), 2) << logged.join('\n').toStdString();
  EXPECT_TRUE(started.last().startsWith(QStringLiteral("started ") + other)) << started.last().toStdString();
}

TEST_F(Watcher, SetActiveStartsAndEndsAnUnguardedRun) {
  watcher.start();
  EXPECT_TRUE(watcher.setActive(false));
  EXPECT_TRUE(watcher.setActive(true));
  EXPECT_TRUE(watcher.active());
  EXPECT_TRUE(watcher.setActive(false));
  EXPECT_EQ(starter.terminateCalls, 1);
}

TEST_F(Watcher, ActiveTimeCountsFromTheRunsStart) {
  QList<bool> changes;
  watcher.onActiveChanged([&changes](bool active) { changes << active; });
  watcher.start();
  EXPECT_EQ(watcher.activeSeconds(), 0u);
  idle.pass(kTimeoutMs);
  clock.time = clock.time.addSecs(42);
  EXPECT_EQ(watcher.activeSeconds(), 42u);
  starter.end(kNormalEnd);
  EXPECT_EQ(watcher.activeSeconds(), 0u);
  EXPECT_EQ(changes, (QList<bool>{true, false}));
}

// A guarded run is up as the watcher starts, left by a copy of it that died:
// its screen is covered, and when it ends the cover's box takes the
// password. An unguarded one is only counted as up.
TEST_F(Watcher, AGuardedRunUpAtTheStartIsTakenOver) {
  drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")});
  selections.setOwned(idle::kRunSelection, true);
  watcher.start();
  EXPECT_TRUE(cover.shown());
  EXPECT_FALSE(cover.locked());
  EXPECT_TRUE(watcher.status().guarded);
  EXPECT_FALSE(watcher.setActive(false));
  selections.setOwned(idle::kRunSelection, false);
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(watcher.active()) << "the locked screen counts as a run up";
  idle.pass(2 * kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  ASSERT_TRUE(cover.enter(QStringLiteral("secret")));
  EXPECT_FALSE(cover.shown());
  EXPECT_FALSE(watcher.active());
  EXPECT_TRUE(nextRunAfterATimeout());
}

// Where the watcher read no password, the run's own word that one guards it
// counts: its screen is covered, and killed it leaves the screen locked.
TEST_F(Watcher, ARunThatSaysAPasswordGuardsItIsGuarded) {
  const QString mark = QString::fromLatin1(platform::kGuardedMark);
  drive.params({.UsePassword = 0});
  watcher.start();
  idle.pass(kTimeoutMs);
  ASSERT_EQ(runsStarted(), 1u);
  EXPECT_FALSE(cover.shown());
  selections.markOwner(idle::kRunSelection, mark);
  EXPECT_TRUE(cover.shown());
  EXPECT_TRUE(watcher.status().guarded);
  starter.end({true, 9});
  EXPECT_TRUE(cover.locked());
  EXPECT_EQ(runsStarted(), 2u) << "started again";
}

TEST_F(Watcher, ARunUpAtTheStartThatSaysAPasswordGuardsItIsTakenOver) {
  drive.params({.UsePassword = 0});
  selections.setOwned(idle::kRunSelection, true);
  watcher.start();
  EXPECT_FALSE(cover.shown());
  selections.markOwner(idle::kRunSelection, QString::fromLatin1(platform::kGuardedMark));
  EXPECT_TRUE(cover.shown());
  selections.setOwned(idle::kRunSelection, false);
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(watcher.active());
}

// A copy of the watcher died with only its cover up (a restart's pause, or
// its password box): the cover outlived it, and the copy started now locks
// the screen at once and asks for the password the settings hold, with the
// growing wait after a wrong one. No run starts over the box.
TEST_F(Watcher, AScreenLeftLockedByACopyThatDiedStaysLockedUntilThePassword) {
  drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")});
  cover.left = true;
  watcher.start();
  EXPECT_EQ(cover.calls, (QStringList{"lock", "ask"}));
  EXPECT_TRUE(watcher.status().guarded);
  EXPECT_TRUE(watcher.active());
  EXPECT_FALSE(watcher.setActive(false));
  idle.pass(2 * kTimeoutMs);
  EXPECT_EQ(runsStarted(), 0u);
  ASSERT_TRUE(cover.enter(QStringLiteral("guess")));
  EXPECT_EQ(cover.calls.last(), QStringLiteral("wait"));
  EXPECT_FALSE(cover.enter(QStringLiteral("secret"))) << "no wait after a wrong password";
  EXPECT_TRUE(cover.locked());
}

TEST_F(Watcher, AScreenLeftLockedIsGivenBackByThePassword) {
  drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")});
  cover.left = true;
  watcher.start();
  ASSERT_TRUE(cover.enter(QStringLiteral("secret")));
  EXPECT_FALSE(cover.shown());
  EXPECT_FALSE(watcher.active());
  EXPECT_TRUE(nextRunAfterATimeout());
}

// Settings that hold no password now (laid out afresh after the data file
// went) cannot open a screen that one locked; one stored later can.
TEST_F(Watcher, AScreenLeftLockedStaysLockedWhileTheSettingsHoldNoPassword) {
  drive.params({.UsePassword = 0});
  cover.left = true;
  watcher.start();
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(cover.message.contains(QStringLiteral("hold no password"))) << cover.message.toStdString();
  ASSERT_TRUE(cover.enter(QString()));
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(cover.message.contains(QStringLiteral("hold no password")));
  drive.params({.UsePassword = -1, .Password = QStringLiteral("secret")});
  ASSERT_TRUE(cover.enter(QStringLiteral("secret")));
  EXPECT_FALSE(cover.shown());
}

// Without its data file the password cannot be checked: the screen stays
// covered and locked, and the box says why, whatever is typed.
TEST_F(Watcher, AScreenLeftLockedStaysLockedWhileTheDataFileCannotBeRead) {
  ASSERT_TRUE(QDir(drive.host(QStringLiteral("C:\\GLIMMER"))).removeRecursively());
  cover.left = true;
  watcher.start();
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(cover.message.contains(QStringLiteral("cannot read its data file"))) << cover.message.toStdString();
  ASSERT_TRUE(cover.enter(QStringLiteral("secret")));
  EXPECT_TRUE(cover.message.contains(QStringLiteral("cannot be checked")));
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(watcher.status().guarded);
}

// A run is up over the cover that the dead copy left: it is a guarded run,
// whatever the settings say now, and its end leaves the screen locked.
TEST_F(Watcher, ARunUpOverACoverLeftBehindIsTakenOverAsGuarded) {
  drive.params({.UsePassword = 0});
  cover.left = true;
  selections.setOwned(idle::kRunSelection, true);
  watcher.start();
  EXPECT_EQ(cover.calls, (QStringList{"show"}));
  EXPECT_TRUE(watcher.status().guarded);
  selections.setOwned(idle::kRunSelection, false);
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(watcher.active());
  ASSERT_TRUE(cover.enter(QStringLiteral("anything")));
  EXPECT_TRUE(cover.locked()) << "settings that guard nothing opened a screen locked by a password";
}

TEST_F(Watcher, AnUnguardedRunUpAtTheStartIsOnlyCounted) {
  drive.params({.UsePassword = 0});
  selections.setOwned(idle::kRunSelection, true);
  watcher.start();
  EXPECT_TRUE(watcher.active());
  EXPECT_TRUE(cover.calls.isEmpty());
  selections.setOwned(idle::kRunSelection, false);
  EXPECT_TRUE(cover.calls.isEmpty());
  EXPECT_FALSE(watcher.active());
}

// Only an inhibition holds the saver off: simulated activity wakes a run
// that is up, and leaves the count toward the next one alone.
TEST_F(Watcher, SimulatedActivityEndsAnUnguardedRunButNeverHoldsTheNextOneOff) {
  watcher.start();
  idle.pass(kTimeoutMs - 1);
  watcher.simulateActivity();
  EXPECT_EQ(idle.resets, 0);
  idle.pass(1);
  EXPECT_EQ(runsStarted(), 1u);
  watcher.simulateActivity();
  EXPECT_EQ(idle.resets, 1);
  EXPECT_EQ(starter.terminateCalls, 1);
}

// A caller is said once however many inhibitions it takes, its texts cut
// short in the log.
TEST_F(Watcher, EachInhibitorIsLoggedOnceAndShortened) {
  watcher.start();
  const QString name(200, QLatin1Char('n'));
  for (int i = 0; i < 3; ++i) watcher.inhibit(kBrowser, name, QString(500, QLatin1Char('r')));
  watcher.inhibit(QStringLiteral(":1.11"), QStringLiteral("player"), QString());
  ASSERT_EQ(logged.filter(QStringLiteral("inhibited by")).size(), 2) << logged.join('\n').toStdString();
  EXPECT_LT(logged.filter(QStringLiteral("inhibited by")).first().size(), 220);
  EXPECT_EQ(watcher.inhibitionsOf(kBrowser), 3);
}

}  // namespace
