// SPDX-License-Identifier: GPL-3.0-or-later
// The about box: its panel-sized window and labels, the ticker's first tick,
// its steps and passes, the colour rule, and closing.
#include <QLabel>
#include <QTest>
#include <QWindow>
#include <map>

#include "config/AboutIt.h"
#include "platform/window/Twips.h"
#include "tests/config/EditorFixture.h"

namespace {

class AboutItTest : public fixture::EditorTest {
 protected:
  platform::Form& About() { return configWindows.aboutIt; }
  int StripLeft() { return About().controlLeft(QStringLiteral("Picture1")); }
  QLabel* Label(const char* name) { return About().control<QLabel>(QString::fromLatin1(name)); }
};

TEST_F(AboutItTest, OpensPanelSizedCentredOnTopWithItsLabels) {
  About().load();
  EXPECT_EQ(About().width(), 5370);
  EXPECT_EQ(About().height(), 2730);
  EXPECT_EQ(About().left(), (platform::screenWidthTwips() - 5370) / 2);
  EXPECT_TRUE(About().window()->isVisible());
  ASSERT_FALSE(fakes.windows->topmost.empty());
  EXPECT_EQ(fakes.windows->topmost.back(), QStringLiteral("AboutIt"));

  EXPECT_EQ(Label("Label2")->text(), QStringLiteral("Glimmerby"));
  EXPECT_EQ(Label("Label2")->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  EXPECT_TRUE(Label("Label2")->font().italic());
  EXPECT_DOUBLE_EQ(Label("Label2")->font().pointSizeF(), 24);
  EXPECT_EQ(Label("Label1")->text(), QStringLiteral("Brindlecote"));
  EXPECT_EQ(Label("Label1")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  EXPECT_TRUE(Label("Label1")->font().bold());
  EXPECT_EQ(Label("Label4")->text(), QStringLiteral("Version 1.0"));
  EXPECT_EQ(Label("Address")->text().count(QLatin1Char('\n')), 2) << "three contact lines";
  EXPECT_FALSE(Label("BannerLabel")->isVisible());

  // The strip is as wide as the ticker text and waits one frame width to the left.
  EXPECT_EQ(About().controlWidth(QStringLiteral("Picture1")), About().controlWidth(QStringLiteral("BannerLabel")));
  EXPECT_LT(About().controlWidth(QStringLiteral("Picture1")), 5175) << "the text fits the frame";
  EXPECT_EQ(StripLeft(), -5175);
}

// Opened from the configuration dialog, the box belongs to it: the desktop
// keeps it with the dialog and gives it no taskbar entry of its own.
TEST_F(AboutItTest, TheBoxBelongsToTheDialog) {
  platform::Form& dialog = configWindows.config;
  dialog.load();
  About().load();
  ASSERT_NE(About().window()->windowHandle(), nullptr);
  EXPECT_EQ(About().window()->windowHandle()->transientParent(), dialog.window()->windowHandle());
}

TEST_F(AboutItTest, TheFirstTickDrawsTheTextAtTheFramesRightEdgeAndEachTickMoves60Twips) {
  fakes.random->values = {0.0, 0.5};
  About().load();
  configWindows.aboutIt.timer1Timer();
  EXPECT_EQ(StripLeft(), 5175);
  auto* strip = About().control<platform::PictureBox>(QStringLiteral("Picture1"));
  EXPECT_EQ(strip->foreColor(), QColor(0, 0, 128));
  EXPECT_EQ(fakes.random->randomizeCount, 1);

  int ticks = 0;
  while (StripLeft() != 5175 || ticks == 0) {
    const int before = StripLeft();
    configWindows.aboutIt.timer1Timer();
    ++ticks;
    if (StripLeft() != 5175) {
      ASSERT_EQ(StripLeft(), before - 60);
    }
    ASSERT_LT(ticks, 1000);
  }
  // A pass ends once the strip's left edge plus the frame's width is 20 or
  // less: 5175 - 60 * 173 = -5205 is the first left edge at -5155 or below.
  EXPECT_EQ(ticks, 173);
  EXPECT_EQ(strip->foreColor(), QColor(128, 128, 128)) << "a new colour for the new pass: Int(15 * 0.5 + 1) = 8";
  EXPECT_EQ(fakes.random->randomizeCount, 2);
}

TEST_F(AboutItTest, TheColourIsOneToFifteenWithTheStripsGreyReplacedByBlue) {
  const std::pair<double, int> draws[] = {{0.0, 1}, {0.07, 2}, {0.4, 1}, {0.466, 1}, {0.467, 8}, {0.9999, 15}};
  for (const auto& [r, colour] : draws) {
    fakes.random->values = {r};
    EXPECT_EQ(glim::AboutIt::TickerColour(), colour) << r;
  }
  // One draw from the middle of each fifteenth of [0, 1): blue twice, grey never.
  std::map<int, int> drawn;
  for (int k = 0; k < 15; ++k) {
    fakes.random->values = {(k + 0.5) / 15};
    ++drawn[glim::AboutIt::TickerColour()];
  }
  EXPECT_EQ(drawn[1], 2);
  EXPECT_EQ(drawn.count(7), 0u);
  for (int colour = 2; colour <= 15; ++colour) {
    if (colour != 7) {
      EXPECT_EQ(drawn[colour], 1) << colour;
    }
  }
}

TEST_F(AboutItTest, OkAndEscCloseIt) {
  About().load();
  About().setFocusTo(QStringLiteral("Command1"));
  QTest::keyClick(About().controlWidget(QStringLiteral("Command1")), Qt::Key_Escape);
  EXPECT_FALSE(About().loaded());
  About().load();
  configWindows.aboutIt.command1Click();
  EXPECT_FALSE(About().loaded());
}

}  // namespace
