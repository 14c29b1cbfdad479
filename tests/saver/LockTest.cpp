// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that every run holds: taken on the blank screen's load, its
// notice (while a password guards quitting) saying what it is missing,
// released on every way out, and the saver underneath ended when the input
// watch reacts.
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
  bool NoticeShown() { return windows.blankForm.Notice.loaded() && windows.blankForm.Notice.window()->isVisible(); }
  QString NoticeText() { return windows.blankForm.Notice.caption(QStringLiteral("Label1")); }

  fixture::StandIns standIns;
};

TEST_F(LockTest, EveryRunLocksOnTheBlankScreenAsItComesUp) {
  windows.blankForm.load();
  EXPECT_EQ(fakes.inputLock->lockCalls, 1);
  EXPECT_EQ(fakes.inputLock->window, QStringLiteral("BlankForm"));
  EXPECT_TRUE(fakes.inputLock->locked());
  EXPECT_TRUE(windows.blankForm.window()->isVisible());
  EXPECT_FALSE(NoticeShown());
}

// Not guarded, the run still holds the input (no other program's window takes
// a key while its windows are up), but it never claims to be locked.
TEST_F(LockTest, ARunThatIsNotGuardedLocksAndShowsNoNotice) {
  const struct {
    qint16 usePassword;
    const char* password;
  } cases[] = {{glim::False, "secret"}, {glim::True, ""}};
  for (const auto& c : cases) {
    auto& f = platform::installFakes();
    f.inputLock->available = {false, false};
    settings.UsePassword = c.usePassword;
    settings.Password = QString::fromLatin1(c.password);
    windows.blankForm.load();
    EXPECT_EQ(f.inputLock->lockCalls, 1) << c.usePassword << c.password;
    EXPECT_FALSE(NoticeShown()) << c.usePassword << c.password;
    windows.blankForm.unload();
  }
}

TEST_F(LockTest, TheNoticeSaysWhatAnotherProgramHoldsUntilTheLockIsHad) {
  fakes.inputLock->available = {false, true};
  windows.blankForm.load();
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(NoticeText(), QStringLiteral("This screen is not locked: another program holds the keyboard."));
  fakes.inputLock->makeAvailable({true, false});
  EXPECT_EQ(NoticeText(), QStringLiteral("This screen is not locked: another program holds the pointer."));
  fakes.inputLock->makeAvailable({false, false});
  EXPECT_EQ(NoticeText(),
            QStringLiteral("This screen is not locked: another program holds the keyboard and the pointer."));
  fakes.inputLock->makeAvailable({true, true});
  EXPECT_FALSE(NoticeShown());
  fakes.inputLock->makeAvailable({true, false});
  EXPECT_TRUE(NoticeShown());
  windows.blankForm.unload();
  EXPECT_FALSE(NoticeShown()) << "the notice outlived the blank screen";
}

// The notice is a window of its own above everything, the saver started
// underneath included, and it fits its text.
TEST_F(LockTest, TheNoticeIsAWindowAboveTheSaverUnderneathSizedToItsText) {
  fakes.inputLock->available = {false, false};
  windows.blankForm.load();
  ASSERT_TRUE(NoticeShown());
  EXPECT_EQ(fakes.windows->roles[QStringLiteral("LockNotice")], platform::WindowRole::Notice);
  platform::Form& notice = windows.blankForm.Notice;
  EXPECT_GE(notice.width(), notice.controlLeft(QStringLiteral("Label1")) + notice.controlWidth(QStringLiteral("Label1")));
  EXPECT_GT(notice.controlWidth(QStringLiteral("Label1")), 3000);
}

TEST_F(LockTest, AReportAfterEndClosedTheWindowLoadsNothing) {
  windows.blankForm.load();
  windows.blankForm.destroyWithoutUnload();
  fakes.inputLock->makeAvailable({false, false});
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
    EXPECT_FALSE(f.inputLock->wanted()) << way.way;
    windows.pass.unload();
    windows.blankForm.unload();
  }
  windows.blankForm.load();
  windows.blankForm.unload();
  EXPECT_FALSE(fakes.inputLock->wanted()) << "unloading the blank screen";
}

TEST_F(LockTest, AnArmedInterruptEndsTheSaverStartedUnderneath) {
  const struct {
    qint16 usePassword;
    const char* password;
    qint16 armed;
    int ended;
  } cases[] = {
      {glim::True, "secret", glim::True, 1},
      {glim::True, "secret", glim::False, 0},
      {glim::False, "secret", glim::True, 1},
      {glim::True, "", glim::True, 1},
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
  std::vector<platform::InputHeld> reports;
  real.inputLock->lock(&window, [&](platform::InputHeld held) { reports.push_back(held); });
  EXPECT_EQ(reports, std::vector<platform::InputHeld>{platform::InputHeld{}});
  EXPECT_FALSE(real.inputLock->locked());
  real.inputLock->unlock();
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
