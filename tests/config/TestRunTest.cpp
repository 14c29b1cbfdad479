// SPDX-License-Identifier: GPL-3.0-or-later
// The test run: the dialog's values saved and copied into the settings, the
// run started as a run starts, every way it ends bringing the dialog back
// with the focus, and the invitation scrolling over the test button.
#include <QImage>
#include <QTest>

#include "main/Palette.h"
#include "tests/config/ConfigFixture.h"

namespace {

using fixture::ConfigTest;
using glim::run;
using glim::settings;

class TestRunTest : public ConfigTest {
 protected:
  // Runs the banner's start-up sequence until it arms the input.
  void Arm() {
    for (int tick = 0; tick < 10 && run.InputArmed == glim::False; ++tick) windows.banner.timer2Timer();
    ASSERT_EQ(run.InputArmed, glim::True);
  }
  void ExpectBackInTheDialog(const char* way) {
    EXPECT_FALSE(Window("BlankForm").loaded()) << way;
    EXPECT_FALSE(Window("Banner").loaded()) << way;
    EXPECT_FALSE(Window("Feature").loaded()) << way;
    EXPECT_FALSE(Window("Pass").loaded()) << way;
    EXPECT_TRUE(config.window()->isVisible()) << way;
    ASSERT_FALSE(fakes.windows->activated.empty()) << way;
    EXPECT_EQ(fakes.windows->activated.back(), QStringLiteral("Config")) << way;
    EXPECT_FALSE(fakes.inputLock->locked()) << way;
    EXPECT_FALSE(fakes.programEnd->ended()) << way;
  }
};

TEST_F(TestRunTest, TheDialogsValuesAreSavedCopiedAndTheRunStartsUnderneathIt) {
  drive.params({.ComboSelect = QStringLiteral("NOSUCH.SCR"), .QuipType = 1, .Password = QStringLiteral("stored")});
  config.load();
  Set("Position(2)", -1);
  Set("Quip(1)", 0);
  Set("TakeMessage", -1);
  Set("Password", -1);
  Set("PersonalMsg", -1);
  config.setCaption(QStringLiteral("Text1"), QStringLiteral("  quote  "));
  config.setCaption(QStringLiteral("Text2"), QStringLiteral(" message "));
  fakes.random->values = {0.5};
  config.testClick();

  EXPECT_EQ(Stored("Position").toInt(), 2) << "saved first";
  EXPECT_EQ(Stored("QuipType").toInt(), -1);
  EXPECT_EQ(Stored("StaticText"), QStringLiteral("  quote  "));
  EXPECT_EQ(Stored("ComboSelect"), QStringLiteral("NOSUCH.SCR"));
  EXPECT_EQ(settings.ComboSelect, QStringLiteral("(Random)")) << "the list shows (Random)";
  EXPECT_EQ(settings.Position, 2);
  EXPECT_EQ(settings.QuipType, -1);
  EXPECT_EQ(settings.UsePassword, glim::True);
  EXPECT_EQ(settings.TakeMessages, glim::True);
  EXPECT_EQ(settings.PersonalMsg, glim::True);
  EXPECT_EQ(settings.StaticText, QStringLiteral("quote"));
  EXPECT_EQ(settings.MessageText, QStringLiteral("message"));
  EXPECT_EQ(settings.Password, QStringLiteral("stored"));

  EXPECT_GE(fakes.random->randomizeCount, 1);
  EXPECT_EQ(windows.blankForm.backColor(), glim::QBColor(8)) << "Int(14 x 0.5 + 1)";
  EXPECT_TRUE(windows.blankForm.window()->isVisible());
  EXPECT_TRUE(windows.banner.loaded());
  EXPECT_TRUE(windows.banner.timer(QStringLiteral("Timer2")).enabled());
  EXPECT_EQ(run.RunState, 1);
  EXPECT_EQ(run.InputArmed, glim::False);
  EXPECT_EQ(run.RunOrigin, QStringLiteral("Config"));
  EXPECT_TRUE(config.loaded());
}

TEST_F(TestRunTest, TheInvitationStartsTheRunToo) {
  config.load();
  QTest::mouseClick(config.controlWidget(QStringLiteral("Picture1")), Qt::LeftButton);
  EXPECT_TRUE(windows.banner.loaded());
  EXPECT_TRUE(windows.blankForm.loaded());
}

TEST_F(TestRunTest, EveryWayARunEndsBringsTheDialogBackWithTheFocus) {
  const struct {
    const char* way;
    bool takeMessages;
    const char* password;
  } ways[] = {{"a mouse movement", false, ""}, {"the menu's Quit", true, ""}, {"the password", false, "secret"}};
  drive.savers({QStringLiteral("STARS.SCR")});
  for (const auto& way : ways) {
    auto& f = platform::installFakes();
    drive.params({.UsePassword = *way.password ? -1 : 0, .TakeMessages = way.takeMessages ? -1 : 0,
                  .Password = QString::fromLatin1(way.password)});
    config.load();
    for (int round = 0; round < 2; ++round) {
      config.testClick();
      Arm();
      windows.blankForm.mouseMove(300, 300);
      if (way.takeMessages || *way.password) {
        ASSERT_TRUE(Window("Feature").loaded()) << way.way;
        windows.feature.command3Click();
      }
      if (*way.password) {
        ASSERT_TRUE(Window("Pass").loaded()) << way.way;
        windows.pass.setCaption(QStringLiteral("Text1"), QStringLiteral("secret"));
        windows.pass.command1Click();
      }
      ExpectBackInTheDialog(way.way);
    }
    EXPECT_EQ(f.starter->commands.size(), 2u) << way.way << ": one saver started by each run";
    config.destroyWithoutUnload();
  }
}

// Whether the picture shows anything but its own grey.
bool Drawn(QWidget* picture) {
  const QImage image = picture->grab().toImage();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (image.pixelColor(x, y) != QColor(192, 192, 192)) return true;
    }
  }
  return false;
}

TEST_F(TestRunTest, TheInvitationScrollsOneCharacterATickInANewColourEachPass) {
  config.load();
  auto* picture = config.control<platform::PictureBox>(QStringLiteral("Picture1"));
  fakes.random->values = {7.5 / 15, 14.5 / 15, 0.0};
  const int before = fakes.random->randomizeCount;
  config.timer1Timer();
  EXPECT_EQ(picture->foreColor(), glim::QBColor(1)) << "7, the picture's own grey, becomes 1";
  EXPECT_EQ(fakes.random->randomizeCount, before + 1);
  for (int tick = 2; tick <= 16; ++tick) config.timer1Timer();
  EXPECT_TRUE(Drawn(picture)) << "\"Click here\" at the left edge";
  for (int tick = 17; tick <= 46; ++tick) config.timer1Timer();
  EXPECT_FALSE(Drawn(picture)) << "only the 15 trailing blanks are left";
  for (int tick = 47; tick <= 60; ++tick) config.timer1Timer();
  EXPECT_EQ(fakes.random->randomizeCount, before + 1) << "one colour a pass";
  config.timer1Timer();
  EXPECT_EQ(picture->foreColor(), glim::QBColor(14));
  EXPECT_EQ(fakes.random->randomizeCount, before + 2);
  for (int tick = 62; tick <= 121; ++tick) config.timer1Timer();
  EXPECT_EQ(picture->foreColor(), glim::QBColor(0));
}

}  // namespace
