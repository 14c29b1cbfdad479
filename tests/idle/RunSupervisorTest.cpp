// SPDX-License-Identifier: GPL-3.0-or-later
// The runs as their parent sees them: a guarded run's cover, its restart
// when it dies, the growing pause of a run that keeps failing.
#include <gtest/gtest.h>

#include <QStringList>

#include "main/Password.h"
#include "platform/desktop/FakeDisplaySelections.h"
#include "platform/desktop/FakeScreenCover.h"
#include "platform/system/FakeClock.h"
#include "platform/system/FakeSupervisedStarter.h"
#include "platform/system/System.h"
#include "tools/idle/IdleServices.h"
#include "tools/idle/RunSupervisor.h"

namespace {

using idle::RunSupervisor;

const QString kRun = QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR /s");
const platform::ChildEnd kNormalEnd{};
const platform::ChildEnd kKilled{true, 9};
const platform::ChildEnd kFailed{false, 3};
const platform::ChildEnd kEndedAfterError{false, 1};
const QString kSecret = QStringLiteral("secret");
const idle::GuardReading kGuarded{true, kSecret, {}};
const idle::GuardReading kUnguarded{};
// The settings were locked when the run started.
const idle::GuardReading kLocked{true, std::nullopt, QStringLiteral("database is locked")};

class Supervisor : public ::testing::Test {
 protected:
  Supervisor() {
    supervisor.onFinished([this] { ++finished; });
  }

  void later(qint64 ms) { clock.time = clock.time.addMSecs(ms); }
  // The restarted run shows its first window.
  void runShows() { selections.showOwnerWindow(idle::kRunSelection); }

  platform::FakeSupervisedStarter starter;
  platform::FakeScreenCover cover;
  platform::FakeDisplaySelections selections;
  platform::FakeClock clock;
  QStringList logged;
  // What the settings say when they are read again.
  idle::GuardReading reread = kLocked;
  // The data file's count of wrong passwords in a row; nullopt: unreadable.
  std::optional<glim::PasswordTries> storedTries = glim::PasswordTries{};
  RunSupervisor supervisor{starter,
                           cover,
                           selections,
                           clock,
                           [this](const QString& line) { logged << line; },
                           [this](const QString&) { return reread; },
                           {[this] { return storedTries; },
                            [this](const glim::PasswordTries& tries) {
                              if (storedTries) storedTries = tries;
                            }}};
  int finished = 0;
};

TEST_F(Supervisor, AGuardedRunIsCoveredUntilItsNormalEnd) {
  EXPECT_EQ(supervisor.start(kRun, kGuarded), platform::kStarted);
  EXPECT_EQ(cover.calls, QStringList{"show"});
  EXPECT_TRUE(supervisor.guarded());
  later(30000);
  starter.end(kNormalEnd);
  EXPECT_EQ(cover.calls, (QStringList{"show", "hide"}));
  EXPECT_FALSE(supervisor.running());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(starter.commands.size(), 1u);
}

TEST_F(Supervisor, AGuardedRunThatDiesIsCoveredAndStartedAgainAtOnce) {
  for (const platform::ChildEnd& death : {kKilled, kFailed}) {
    SCOPED_TRACE(death.describe().toStdString());
    starter.commands.clear();
    cover.calls.clear();
    supervisor.start(kRun, kGuarded);
    later(30000);
    starter.end(death);
    // The grab is had before the new run starts, and kept until it shows a
    // window: owning the run selection is not enough.
    EXPECT_EQ(cover.calls, (QStringList{"show", "lock"}));
    EXPECT_TRUE(supervisor.handingOver());
    selections.setOwned(idle::kRunSelection, true);
    EXPECT_TRUE(cover.locked());
    runShows();
    EXPECT_EQ(cover.calls, (QStringList{"show", "lock", "unlock"}));
    EXPECT_TRUE(cover.shown());
    EXPECT_EQ(starter.commands, (std::vector<QString>{kRun, kRun}));
    EXPECT_TRUE(supervisor.guarded());
    EXPECT_EQ(finished, 0);
    later(30000);
    starter.end(kNormalEnd);
    EXPECT_FALSE(cover.shown());
    EXPECT_EQ(finished, 1);
    finished = 0;
  }
}

TEST_F(Supervisor, AGuardedRunThatKeepsFailingIsStartedAgainAfterAGrowingPauseAndSaidOnce) {
  supervisor.start(kRun, kGuarded);
  starter.end(kFailed);
  EXPECT_EQ(starter.commands.size(), 2u);  // the first failure: at once
  QList<qint64> pauses;
  for (int i = 0; i < 9; ++i) {
    later(100);
    starter.end(kFailed);
    ASSERT_TRUE(supervisor.pendingPauseMs().has_value());
    pauses << *supervisor.pendingPauseMs();
    // Covered and grabbed all through the pause; still counted as running.
    EXPECT_TRUE(cover.locked());
    EXPECT_TRUE(supervisor.running());
    supervisor.retry();
    EXPECT_TRUE(cover.locked());
    runShows();
    EXPECT_FALSE(cover.locked());
  }
  EXPECT_EQ(pauses, (QList<qint64>{1000, 2000, 4000, 8000, 16000, 32000, 60000, 60000, 60000}));
  EXPECT_EQ(logged.filter(QStringLiteral("keeps failing")).size(), 1) << logged.join('\n').toStdString();
  EXPECT_EQ(logged.size(), 2);
  EXPECT_EQ(finished, 0);
}

TEST_F(Supervisor, AFailureAfterASteadyRunStartsAgainAtOnce) {
  supervisor.start(kRun, kGuarded);
  starter.end(kFailed);
  later(100);
  starter.end(kFailed);
  ASSERT_TRUE(supervisor.pendingPauseMs().has_value());
  supervisor.retry();
  later(idle::kSteadyRunMs);
  starter.end(kKilled);
  EXPECT_FALSE(supervisor.pendingPauseMs().has_value());
  EXPECT_EQ(starter.commands.size(), 4u);
}

TEST_F(Supervisor, ARestartThatCannotStartKeepsTheScreenCoveredAndTriesAgain) {
  supervisor.start(kRun, kGuarded);
  starter.codes = {platform::kFileNotFound};
  starter.end(kKilled);
  EXPECT_TRUE(cover.locked());
  ASSERT_TRUE(supervisor.pendingPauseMs().has_value());
  EXPECT_TRUE(logged.last().contains(QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR does not exist")))
      << logged.join('\n').toStdString();
  supervisor.retry();
  EXPECT_TRUE(starter.running());
  runShows();
  EXPECT_FALSE(cover.locked());
}

TEST_F(Supervisor, ARestartedRunThatDiesBeforeItIsUpKeepsTheGrab) {
  supervisor.start(kRun, kGuarded);
  starter.end(kKilled);
  later(100);
  starter.end(kKilled);
  EXPECT_FALSE(supervisor.handingOver());
  EXPECT_FALSE(selections.waitingFor(idle::kRunSelection));
  supervisor.handOver();
  EXPECT_TRUE(cover.locked());
}

// A run that shows nothing keeps the screen locked however long it takes.
TEST_F(Supervisor, ARestartedRunThatShowsNothingKeepsTheGrab) {
  supervisor.start(kRun, kGuarded);
  starter.end(kKilled);
  selections.setOwned(idle::kRunSelection, true);
  later(60000);
  EXPECT_TRUE(cover.locked());
  EXPECT_TRUE(supervisor.handingOver());
}

// The restarted run cannot read its data file: its box over the cover says
// so and waits for OK; then the run ends, and the cover's own box takes the
// password the run was guarded by, kept from its start: a hash, or the plain
// text of an older data file. Each wrong one makes the next wait longer.
TEST_F(Supervisor, AGuardedRunThatEndsAfterAnErrorItShowedLeavesTheScreenLockedUntilItsPassword) {
  for (const QString& stored : {glim::HashPassword(kSecret), kSecret}) {
    SCOPED_TRACE(stored.toStdString());
    cover.calls.clear();
    logged.clear();
    finished = 0;
    supervisor.start(kRun, {true, stored, {}});
    starter.end(kKilled);
    runShows();
    later(20000);
    starter.end(kEndedAfterError);
    EXPECT_TRUE(cover.locked());
    EXPECT_EQ(cover.calls.last(), QStringLiteral("ask"));
    EXPECT_TRUE(cover.message.contains(QStringLiteral("cannot read its data file")));
    EXPECT_TRUE(supervisor.running()) << "an idle time-out would start another run over the box";
    EXPECT_TRUE(supervisor.guarded());

    QList<qint64> waits;
    for (const QString& wrong : {QString(), QStringLiteral("secre"), QStringLiteral("Secret"), QStringLiteral("x"),
                                 QStringLiteral("y"), QStringLiteral("z")}) {
      ASSERT_TRUE(cover.enter(wrong));
      ASSERT_TRUE(supervisor.passwordWaitMs().has_value());
      waits << *supervisor.passwordWaitMs();
      EXPECT_FALSE(cover.enter(kSecret)) << "the box takes no entry while it waits";
      EXPECT_TRUE(cover.locked());
      supervisor.reopen();
    }
    EXPECT_EQ(waits, (QList<qint64>{2000, 4000, 8000, 16000, 30000, 30000}));
    EXPECT_EQ(finished, 0);

    ASSERT_TRUE(cover.enter(QStringLiteral(" secret ")));
    EXPECT_FALSE(cover.shown());
    EXPECT_FALSE(supervisor.running());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(starter.commands.size(), 2u);
    starter.commands.clear();
    EXPECT_TRUE(logged.last().contains(QStringLiteral("the screen is given back"))) << logged.join('\n').toStdString();
    EXPECT_FALSE(logged.join('\n').contains(kSecret, Qt::CaseInsensitive)) << "the password or its hash was logged";
  }
}

// The wrong passwords in a row count with the module's: a wait the module's
// box began goes on in the cover's box, each wrong one here is stored before
// the box says so, and the right one sets the count back.
TEST_F(Supervisor, TheCoversBoxSharesTheStoredCountOfWrongPasswords) {
  storedTries = glim::PasswordTries{3, clock.time.addMSecs(-1000)};
  supervisor.start(kRun, kGuarded);
  starter.end(kEndedAfterError);
  EXPECT_EQ(cover.calls.last(), QStringLiteral("wait"));
  EXPECT_EQ(supervisor.passwordWaitMs(), 7000);
  EXPECT_TRUE(cover.message.contains(QStringLiteral("7 seconds"))) << cover.message.toStdString();
  supervisor.reopen();
  ASSERT_TRUE(cover.enter(QStringLiteral("wrong")));
  EXPECT_EQ(storedTries->Failed, 4);
  EXPECT_EQ(supervisor.passwordWaitMs(), 16000);
  supervisor.reopen();
  ASSERT_TRUE(cover.enter(kSecret));
  EXPECT_FALSE(cover.shown());
  EXPECT_EQ(storedTries->Failed, 0);

  // A count that cannot be read leaves the one in memory.
  storedTries.reset();
  supervisor.start(kRun, kGuarded);
  starter.end(kEndedAfterError);
  EXPECT_EQ(cover.calls.last(), QStringLiteral("ask"));
  ASSERT_TRUE(cover.enter(QStringLiteral("wrong")));
  EXPECT_EQ(supervisor.passwordWaitMs(), 2000);
}

// A run taken as guarded because its settings were locked: its password is
// read once they can be; until then no entry opens the screen.
TEST_F(Supervisor, WhenThePasswordWasNotKnownItIsReadWhenNeeded) {
  supervisor.start(kRun, kLocked);
  starter.end(kEndedAfterError);
  EXPECT_TRUE(cover.locked());
  ASSERT_TRUE(cover.enter(kSecret));
  EXPECT_TRUE(cover.message.contains(QStringLiteral("cannot be checked")));
  EXPECT_TRUE(cover.locked());
  reread = kGuarded;
  ASSERT_TRUE(cover.enter(QStringLiteral("wrong")));
  EXPECT_TRUE(supervisor.passwordWaitMs().has_value());
  supervisor.reopen();
  reread = kUnguarded;  // what was read stays: the run was guarded by it
  ASSERT_TRUE(cover.enter(kSecret));
  EXPECT_FALSE(cover.shown());
  EXPECT_EQ(finished, 1);

  // Settings that turn out to guard nothing give the screen back at once.
  supervisor.start(kRun, kLocked);
  starter.end(kEndedAfterError);
  EXPECT_FALSE(cover.shown());
  EXPECT_FALSE(supervisor.running());
  EXPECT_EQ(finished, 2);
}

TEST_F(Supervisor, AnUnguardedRunThatFailsJustEnds) {
  supervisor.start(kRun, kUnguarded);
  starter.end(kKilled);
  EXPECT_TRUE(cover.calls.isEmpty());
  EXPECT_FALSE(supervisor.running());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(starter.commands.size(), 1u);
  EXPECT_TRUE(logged.last().contains(QStringLiteral("signal 9"))) << logged.join('\n').toStdString();

  // Failing again at each start is said with a count, again only as it
  // doubles: at the second and the fourth of six.
  for (int i = 0; i < 5; ++i) {
    supervisor.start(kRun, kUnguarded);
    starter.end(kFailed);
  }
  EXPECT_EQ(logged.size(), 3) << logged.join('\n').toStdString();
  EXPECT_TRUE(logged.last().contains(QStringLiteral(": 4 failed starts in a row"))) << logged.last().toStdString();
}

TEST_F(Supervisor, OnlyAnUnguardedRunCanBeStopped) {
  supervisor.start(kRun, kUnguarded);
  EXPECT_TRUE(supervisor.stop());
  EXPECT_EQ(starter.terminateCalls, 1);
  starter.end(platform::ChildEnd{true, 15});
  EXPECT_TRUE(logged.isEmpty()) << "a run ended on request did not fail";
  EXPECT_EQ(finished, 1);
  supervisor.start(kRun, kGuarded);
  EXPECT_FALSE(supervisor.stop());
  EXPECT_EQ(starter.terminateCalls, 1);
}

TEST_F(Supervisor, NeverTwoRunsAtOnce) {
  supervisor.start(kRun, kUnguarded);
  EXPECT_LT(supervisor.start(kRun, kUnguarded), 32);
  EXPECT_EQ(starter.commands.size(), 1u);
}

TEST_F(Supervisor, AGuardedRunThatCannotStartLeavesNoCover) {
  starter.codes = {platform::kNotExecutable};
  EXPECT_EQ(supervisor.start(kRun, kGuarded), platform::kNotExecutable);
  EXPECT_FALSE(cover.shown());
  EXPECT_FALSE(supervisor.running());
}

}  // namespace
