// The lock that holds while a password guards quitting: taken on the blank
// screen's load, its notice while it is not had, released on every way out,
// and the saver underneath ended when the input watch reacts.
#include <QWidget>

#include "main/InputWatch.h"
#include "tests/saver/StandInForms.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;
using glim::settings;

class LockTest : public fixture::WindowTest {
 protected:
  LockTest() {
    UseDrive();
    drive.params({.UsePassword = glim::True, .Password = QStringLiteral("secret")});
    settings.UsePassword = glim::True;
    settings.Password = QStringLiteral("secret");
  }
  bool NoticeShown() {
    return windows.blankForm.control<QWidget>(QStringLiteral("Label1"))->isVisibleTo(windows.blankForm.window());
  }

  fixture::StandIns standIns;
};

TEST_F(LockTest, AGuardedRunLocksOnTheBlankScreenAsItComesUp) {
  windows.blankForm.load();
  EXPECT_EQ(fakes.inputLock->lockCalls, 1);
  EXPECT_EQ(fakes.inputLock->window, QStringLiteral("BlankForm"));
  EXPECT_TRUE(fakes.inputLock->locked());
  EXPECT_TRUE(windows.blankForm.window()->isVisible());
  EXPECT_FALSE(NoticeShown());
}

TEST_F(LockTest, RunsThatAreNotGuardedTakeNoLock) {
  const struct {
    qint16 usePassword;
    const char* password;
  } cases[] = {{glim::False, "secret"}, {glim::True, ""}};
  for (const auto& c : cases) {
    settings.UsePassword = c.usePassword;
    settings.Password = QString::fromLatin1(c.password);
    windows.blankForm.load();
    EXPECT_EQ(fakes.inputLock->lockCalls, 0) << c.usePassword << c.password;
    windows.blankForm.unload();
  }
}

TEST_F(LockTest, TheNoticeShowsWhileAnotherProgramHoldsTheInput) {
  fakes.inputLock->available = false;
  windows.blankForm.load();
  EXPECT_TRUE(NoticeShown());
  EXPECT_EQ(windows.blankForm.caption(QStringLiteral("Label1")),
            QStringLiteral("This screen is not locked: another program holds the keyboard."));
  fakes.inputLock->makeAvailable(true);
  EXPECT_FALSE(NoticeShown());
  fakes.inputLock->makeAvailable(false);
  EXPECT_TRUE(NoticeShown());
}

TEST_F(LockTest, AReportAfterEndClosedTheWindowLoadsNothing) {
  windows.blankForm.load();
  windows.blankForm.destroyWithoutUnload();
  fakes.inputLock->makeAvailable(false);
  EXPECT_FALSE(windows.blankForm.loaded());
}

TEST_F(LockTest, EveryWayOutReleasesTheLock) {
  const struct {
    const char* way;
    bool testRun;
  } ways[] = {{"quit with the password", false}, {"quit a test run with the password", true}};
  for (const auto& way : ways) {
    auto& f = platform::installFakes();
    run.RunOrigin = way.testRun ? QStringLiteral("Config") : QString();
    windows.blankForm.load();
    ASSERT_TRUE(f.inputLock->locked()) << way.way;
    run.PassMode = 5;
    windows.pass.load();
    windows.pass.setCaption(QStringLiteral("Text1"), QStringLiteral("secret"));
    windows.pass.command1Click();
    EXPECT_FALSE(f.inputLock->locked()) << way.way;
    EXPECT_FALSE(f.inputLock->wanted) << way.way;
    windows.pass.unload();
    windows.blankForm.unload();
  }
  windows.blankForm.load();
  windows.blankForm.unload();
  EXPECT_FALSE(fakes.inputLock->wanted) << "unloading the blank screen";
}

TEST_F(LockTest, AGuardedInterruptEndsTheSaverStartedUnderneath) {
  const struct {
    qint16 usePassword;
    const char* password;
    qint16 armed;
    int ended;
  } cases[] = {
      {glim::True, "secret", glim::True, 1},
      {glim::True, "secret", glim::False, 0},
      {glim::False, "secret", glim::True, 0},
      {glim::True, "", glim::True, 0},
  };
  for (const auto& c : cases) {
    auto& f = platform::installFakes();
    settings.UsePassword = c.usePassword;
    settings.Password = QString::fromLatin1(c.password);
    settings.TakeMessages = glim::True;
    run.InputArmed = c.armed;
    glim::HandleInterrupt();
    EXPECT_EQ(f.starter->endStartedCalls, c.ended) << c.usePassword << " " << c.password << " " << c.armed;
    windows.feature.unload();
  }
}

TEST_F(LockTest, TheRealLockReportsNotLockedWithoutAnXServer) {
  platform::Services real = platform::realServices();
  QWidget window;
  std::vector<bool> reports;
  real.inputLock->lock(&window, [&](bool locked) { reports.push_back(locked); });
  EXPECT_EQ(reports, std::vector<bool>{false});
  EXPECT_FALSE(real.inputLock->locked());
  real.inputLock->unlock();
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
