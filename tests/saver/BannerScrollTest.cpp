// SPDX-License-Identifier: GPL-3.0-or-later
// The scrolling step: Picture1 moves 50 twips a tick; a pass starts when the
// text has left the screen on the left.
#include <SQLiteCpp/Database.h>

#include <functional>

#include "platform/window/Controls.h"
#include "platform/window/Twips.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::settings;

class BannerScrollTest : public fixture::WindowTest {
 protected:
  BannerScrollTest() {
    UseDrive();
    settings.QuipType = 0;
    settings.StaticText = QStringLiteral("Look before you leap");
    Window("BlankForm").load();
    windows.banner.load();
    windows.banner.LayoutBanner();
    windows.banner.RaiseBanner();
  }
  int Left() { return windows.banner.controlLeft(QStringLiteral("Picture1")); }
  int Width() { return windows.banner.controlWidth(QStringLiteral("Picture1")); }
  platform::PictureBox* Picture() { return windows.banner.control<platform::PictureBox>(QStringLiteral("Picture1")); }
  int TicksUntilNextPass() {
    int ticks = 0;
    const qint16 pass = windows.banner.passCount();
    while (windows.banner.passCount() == pass && ticks < 100000) {
      windows.banner.timer1Timer();
      ++ticks;
    }
    return ticks;
  }
};

TEST_F(BannerScrollTest, RaisingPutsTheTextOffTheLeftSoTheFirstTickStartsAPass) {
  EXPECT_EQ(Left(), -(20 + 200));
  fakes.random->values = {0.0};
  windows.banner.timer1Timer();
  EXPECT_EQ(windows.banner.passCount(), 1);
  EXPECT_EQ(windows.banner.bannerText(), settings.StaticText);
  EXPECT_EQ(Left(), platform::screenWidthTwips());
  EXPECT_EQ(Width(), windows.banner.controlWidth(QStringLiteral("Label1")));
  EXPECT_GT(Width(), 20);
  EXPECT_EQ(Picture()->foreColor(), QColor(0, 0, 128));
  EXPECT_TRUE(windows.banner.window()->isVisible());
}

TEST_F(BannerScrollTest, EachTickMovesFiftyTwipsAndStaysOnTop) {
  windows.banner.timer1Timer();
  const int start = Left();
  const size_t topmostBefore = fakes.windows->topmost.size();
  for (int i = 1; i <= 10; ++i) {
    windows.banner.timer1Timer();
    EXPECT_EQ(Left(), start - 50 * i);
  }
  EXPECT_GE(fakes.windows->topmost.size(), topmostBefore + 10u);
}

TEST_F(BannerScrollTest, APassLastsUntilTheLastCharacterHasLeft) {
  windows.banner.timer1Timer();
  const int expected = (platform::screenWidthTwips() + Width() + 49) / 50;
  EXPECT_EQ(TicksUntilNextPass(), expected);
}

TEST_F(BannerScrollTest, AQuoteWiderThanTheScreenScrollsInFull) {
  settings.StaticText = QString(400, QLatin1Char('W'));
  windows.banner.timer1Timer();
  EXPECT_GT(Width(), platform::screenWidthTwips());
  const int expected = (platform::screenWidthTwips() + Width() + 49) / 50;
  EXPECT_EQ(TicksUntilNextPass(), expected);
}

TEST_F(BannerScrollTest, EveryPassDrawsANewColourThatIsNeverBlack) {
  const struct {
    double r;
    QColor colour;
  } cases[] = {{0.0, QColor(0, 0, 128)}, {0.5, QColor(128, 128, 128)}, {0.9999, QColor(255, 255, 255)}};
  for (const auto& c : cases) {
    fakes.random->values = {c.r};
    TicksUntilNextPass();
    EXPECT_EQ(Picture()->foreColor(), c.colour) << c.r;
  }
}

TEST_F(BannerScrollTest, PassesAlternateQuoteAndMessageStartingWithTheQuote) {
  settings.PersonalMsg = glim::True;
  settings.MessageText = QStringLiteral("Back at five");
  QStringList shown;
  for (int i = 0; i < 4; ++i) {
    TicksUntilNextPass();
    shown << windows.banner.bannerText();
  }
  EXPECT_EQ(shown, QStringList({settings.StaticText, settings.MessageText, settings.StaticText, settings.MessageText}));
}

TEST_F(BannerScrollTest, RandomQuotesAreDrawnAfreshThroughTheRecNumIndex) {
  drive.sayings({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")});
  settings.QuipType = 1;
  QStringList shown;
  for (double r : {0.7, 0.0, 0.4}) {
    fakes.random->values = {0.0, r};  // colour, then quote
    TicksUntilNextPass();
    shown << windows.banner.bannerText();
  }
  EXPECT_EQ(shown, QStringList({QStringLiteral("three"), QStringLiteral("one"), QStringLiteral("two")}));
}

TEST_F(BannerScrollTest, GapsInRecNumAreDrawnAgain) {
  drive.db().sqlite().exec("INSERT INTO Sayings (Saying, RecNum) VALUES ('only', 2), ('other', 5)");
  settings.QuipType = 1;
  fakes.random->values = {0.0, 0.0, 0.9};  // colour; k = 1 (no row); k = 2
  TicksUntilNextPass();
  EXPECT_EQ(windows.banner.bannerText(), QStringLiteral("only"));
}

TEST_F(BannerScrollTest, AnEmptyTableEndsTheDrawAndKeepsTheText) {
  TicksUntilNextPass();
  settings.QuipType = 1;
  TicksUntilNextPass();
  EXPECT_EQ(windows.banner.bannerText(), QStringLiteral("Look before you leap"));
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

// An unreadable quote table fails on every pass; it is reported once a run,
// in a box that does not wait, so that moving the mouse still ends the run.
TEST_F(BannerScrollTest, AnUnreadableQuoteTableIsReportedOnceARunInABoxThatDoesNotWait) {
  TicksUntilNextPass();
  const std::function<void()> damages[] = {
      [this] { drive.db().sqlite().exec("DROP TABLE Sayings"); },
      [this] { drive.withoutDatabase(); },
  };
  for (const auto& damage : damages) {
    damage();
    settings.QuipType = 1;
    for (int pass = 0; pass < 3; ++pass) TicksUntilNextPass();
    EXPECT_EQ(windows.banner.bannerText(), QStringLiteral("Look before you leap"));
  }
  ASSERT_EQ(fakes.messageBoxes->notices.size(), 1u);
  EXPECT_EQ(fakes.messageBoxes->notices.front().text, QStringLiteral("Error retrieving Quote"));
  EXPECT_EQ(fakes.messageBoxes->notices.front().flags, platform::MB_OK);
  EXPECT_TRUE(fakes.messageBoxes->shown.empty()) << "no box that waits";

  glim::run.InputArmed = glim::True;
  Window("BlankForm").mouseMove(300, 300);
  EXPECT_TRUE(fakes.programEnd->ended());
}

}  // namespace
