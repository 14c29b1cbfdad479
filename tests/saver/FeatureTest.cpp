// SPDX-License-Identifier: GPL-3.0-or-later
// The interrupt menu: its two heights, the message count, where it stands,
// each button's path in a normal and in a test run, and the time-out.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "main/InputWatch.h"
#include "platform/window/Twips.h"
#include "tests/saver/StandInForms.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;
using glim::settings;

const QString kConfig = QStringLiteral("Config");

class FeatureTest : public fixture::WindowTest {
 protected:
  FeatureTest() {
    UseDrive();
    settings.TakeMessages = glim::True;
    Window("BlankForm").load();
    windows.banner.load();
    run.InputArmed = glim::True;
  }

  void Guard(const char* password) {
    settings.UsePassword = glim::True;
    settings.Password = QString::fromLatin1(password);
  }
  void TestRun() {
    run.RunOrigin = kConfig;
    Window("Config").load();
  }
  bool Shows(const char* control) {
    return windows.feature.control<QWidget>(QString::fromLatin1(control))->isVisibleTo(windows.feature.window());
  }
  QString FocusIn(platform::Form& form) {
    QWidget* focus = form.window()->focusWidget();
    return focus ? focus->objectName() : QString();
  }
  QString Label() { return windows.feature.caption(QStringLiteral("Label1")); }
  void ExpectResumed() {
    EXPECT_TRUE(windows.banner.loaded());
    EXPECT_EQ(run.RunState, 1);
    EXPECT_EQ(run.InputArmed, glim::False);
    EXPECT_TRUE(windows.banner.timer(QStringLiteral("Timer2")).running());
    EXPECT_FALSE(windows.feature.loaded());
    EXPECT_EQ(run.FeatureLoaded, glim::False);
    EXPECT_TRUE(Window("BlankForm").loaded());
    EXPECT_FALSE(fakes.programEnd->ended());
  }

  fixture::StandIns standIns;
};

TEST_F(FeatureTest, WithoutMessagesOnlyQuitAndResumeShowAndNothingIsRead) {
  settings.TakeMessages = glim::False;
  drive.withoutDatabase();
  windows.feature.load();
  EXPECT_EQ(windows.feature.height(), 990);
  EXPECT_EQ(windows.feature.width(), 2790);
  EXPECT_TRUE(Shows("Command3"));
  EXPECT_TRUE(Shows("Command4"));
  EXPECT_FALSE(Shows("Command2"));
  EXPECT_FALSE(Shows("Command1"));
  EXPECT_EQ(Label(), QString());
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
  EXPECT_EQ(windows.feature.top(), platform::screenHeightTwips() / 4 - 990 / 2);
  EXPECT_EQ(windows.feature.left(), platform::screenWidthTwips() / 2 - 2790 / 2);
}

TEST_F(FeatureTest, WithMessagesAllFourButtonsAndTheCountShow) {
  drive.messageCount(3);
  run.SeenMessageCount = 2;
  windows.feature.load();
  EXPECT_EQ(windows.feature.height(), 2235);
  for (const char* button : {"Command1", "Command2", "Command3", "Command4"}) EXPECT_TRUE(Shows(button)) << button;
  EXPECT_EQ(Label(), QStringLiteral("3 Message(s) Waiting\n 1 New"));
  EXPECT_EQ(windows.feature.top(), platform::screenHeightTwips() / 4 - 2235 / 2);
  EXPECT_EQ(windows.feature.left(), platform::screenWidthTwips() / 2 - 2790 / 2);

  EXPECT_TRUE(windows.feature.window()->isVisible());
  EXPECT_FALSE(windows.banner.loaded());
  EXPECT_EQ(run.FeatureLoaded, glim::True);
  EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("Feature"));
  EXPECT_EQ(fakes.windows->sysModal.back(), QStringLiteral("Feature"));
  EXPECT_EQ(windows.feature.timer(QStringLiteral("Timer1")).interval(), 64000);
  EXPECT_TRUE(windows.feature.timer(QStringLiteral("Timer1")).running());
}

TEST_F(FeatureTest, TheCountKeepsTheSignPositionOfEachNumber) {
  const struct {
    int stored, seen;
    const char* label;
  } cases[] = {
      {0, 0, "0 Message(s) Waiting\n 0 New"},
      {12, 0, "12 Message(s) Waiting\n 12 New"},
      {3, 5, "3 Message(s) Waiting\n-2 New"},
  };
  for (const auto& c : cases) {
    drive.messageCount(c.stored);
    run.SeenMessageCount = c.seen;
    windows.feature.load();
    EXPECT_EQ(Label(), QString::fromLatin1(c.label)) << c.stored << " " << c.seen;
    windows.feature.unload();
  }
}

TEST_F(FeatureTest, AnUnreadableDataFileStillGivesAUsableMenu) {
  drive.withoutDatabase();
  windows.feature.load();
  EXPECT_EQ(Label(), QStringLiteral("Message count not available"));
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
  EXPECT_TRUE(Shows("Command2"));
  windows.feature.control<QPushButton>(QStringLiteral("Command4"))->click();
  ExpectResumed();
}

TEST_F(FeatureTest, EnterQuitsAndEscDoesNothing) {
  settings.TakeMessages = glim::False;
  windows.feature.load();
  QWidget* focus = windows.feature.window()->focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, Qt::Key_Escape);
  EXPECT_TRUE(windows.feature.loaded());
  EXPECT_FALSE(fakes.programEnd->ended());
  QTest::keyClick(focus, Qt::Key_Return);
  EXPECT_TRUE(fakes.programEnd->ended());
}

TEST_F(FeatureTest, TheQueuedEnterOfAKeyReachesQuitOnceAndOpensThePasswordDialog) {
  Guard("secret");
  platform::services().keys = platform::realServices().keys;
  glim::HandleKeyInterrupt();
  ASSERT_TRUE(windows.feature.loaded());
  QApplication::setActiveWindow(windows.feature.window());
  QCoreApplication::processEvents();
  EXPECT_TRUE(windows.pass.loaded());
  EXPECT_EQ(run.PassMode, 5);
  QCoreApplication::processEvents();
  EXPECT_TRUE(fakes.messageBoxes->shown.empty()) << "a second Enter reached the password dialog";
  EXPECT_TRUE(windows.pass.loaded());
}

TEST_F(FeatureTest, QuitAsksForThePasswordEndsOrReturnsToTheTestRun) {
  enum class Then { AskPassword, End, BackToConfig };
  const struct {
    qint16 usePassword;
    const char* password;
    bool testRun;
    Then then;
  } cases[] = {
      {glim::True, "secret", false, Then::AskPassword}, {glim::True, "secret", true, Then::AskPassword},
      {glim::True, "", false, Then::End},               {glim::False, "secret", false, Then::End},
      {glim::True, "", true, Then::BackToConfig},       {glim::False, "", true, Then::BackToConfig},
  };
  for (const auto& c : cases) {
    auto& f = platform::installFakes();
    glim::resetShared();
    UseDrive();
    settings.TakeMessages = glim::True;
    settings.UsePassword = c.usePassword;
    settings.Password = QString::fromLatin1(c.password);
    if (c.testRun) TestRun();
    Window("BlankForm").load();
    windows.feature.load();
    windows.feature.control<QPushButton>(QStringLiteral("Command3"))->click();
    const std::string which = std::to_string(c.usePassword) + " " + c.password + (c.testRun ? " test run" : "");
    EXPECT_EQ(windows.pass.loaded(), c.then == Then::AskPassword) << which;
    EXPECT_EQ(f.programEnd->ended(), c.then == Then::End) << which;
    if (c.then == Then::AskPassword) {
      EXPECT_EQ(run.PassMode, 5) << which;
      EXPECT_EQ(FocusIn(windows.pass), QStringLiteral("Text1")) << which;
      EXPECT_FALSE(windows.feature.loaded()) << which;
      EXPECT_EQ(run.FeatureLoaded, glim::False) << which;
    }
    if (c.then == Then::BackToConfig) {
      EXPECT_FALSE(Window("BlankForm").loaded()) << which;
      EXPECT_FALSE(windows.feature.loaded()) << which;
      EXPECT_TRUE(Window("Config").loaded()) << which;
    }
    windows.pass.unload();
    Window("Config").unload();
  }
}

TEST_F(FeatureTest, ResumeAndTheTimeOutRestartTheSaverInBothKindsOfRun) {
  for (bool testRun : {false, true}) {
    for (bool timeOut : {false, true}) {
      if (testRun) TestRun();
      windows.feature.load();
      if (timeOut) {
        windows.feature.timer1Timer();
      } else {
        windows.feature.control<QPushButton>(QStringLiteral("Command4"))->click();
      }
      ExpectResumed();
      windows.banner.unload();
    }
  }
}

TEST_F(FeatureTest, CheckMessagesGoesThroughThePasswordWhenTheOptionIsOn) {
  const struct {
    qint16 usePassword;
    const char* password;
    bool asks;
  } cases[] = {{glim::True, "secret", true}, {glim::True, "", true}, {glim::False, "secret", false}};
  for (bool testRun : {false, true}) {
    for (const auto& c : cases) {
      settings.UsePassword = c.usePassword;
      settings.Password = QString::fromLatin1(c.password);
      run.PassMode = 0;
      if (testRun) TestRun();
      windows.feature.load();
      windows.feature.control<QPushButton>(QStringLiteral("Command2"))->click();
      EXPECT_EQ(windows.pass.loaded(), c.asks) << c.usePassword << c.password << testRun;
      EXPECT_EQ(run.PassMode, c.asks ? 4 : 0);
      EXPECT_EQ(Window("Reader").loaded(), !c.asks);
      if (!c.asks) {
        EXPECT_TRUE(Window("Reader").window()->isVisible());
      }
      windows.pass.unload();
      Window("Reader").unload();
      windows.feature.unload();
    }
  }
}

TEST_F(FeatureTest, LeaveAMessageOpensTheMessageWindowInItsNameBox) {
  for (bool testRun : {false, true}) {
    if (testRun) TestRun();
    windows.feature.load();
    windows.feature.control<QPushButton>(QStringLiteral("Command1"))->click();
    platform::Form& messager = Window("Messager");
    ASSERT_TRUE(messager.loaded());
    EXPECT_TRUE(messager.window()->isVisible());
    EXPECT_EQ(FocusIn(messager), QStringLiteral("FromText"));
    EXPECT_FALSE(windows.pass.loaded());
    messager.unload();
    windows.feature.unload();
  }
}

}  // namespace
