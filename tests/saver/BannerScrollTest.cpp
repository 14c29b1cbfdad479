// SPDX-License-Identifier: GPL-3.0-or-later
// The scrolling step: Picture1 moves 50 twips a tick; a pass starts when the
// text has left the screen on the left.
#include <SQLiteCpp/Database.h>

#include <QImage>
#include <algorithm>
#include <functional>
#include <vector>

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
  // Whether the strip shows any of a text now, as drawn on the screen.
  bool ShowsText() {
    const QImage strip = windows.banner.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
      const auto* row = reinterpret_cast<const QRgb*>(strip.constScanLine(y));
      if (std::any_of(row, row + strip.width(), [](QRgb pixel) { return qGray(pixel) != 0 || qBlue(pixel) != 0; }))
        return true;
    }
    return false;
  }
  // Runs the current pass to its end: whether each step showed text, the
  // step that started the next pass last.
  std::vector<bool> StepsUntilNextPass() {
    std::vector<bool> shown;
    const qint16 pass = windows.banner.passCount();
    while (windows.banner.passCount() == pass && shown.size() < 100000) {
      windows.banner.timer1Timer();
      shown.push_back(ShowsText());
    }
    return shown;
  }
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

// A pass lasts until the last character has left the screen, and not a step
// longer: every step shows some of a text but the one that starts the next
// pass, with the new text just right of the screen; the step after shows its
// first columns. The full stop's blank side bearing once kept the strip
// empty for a step more.
TEST_F(BannerScrollTest, APassLastsUntilTheLastCharacterHasLeft) {
  for (const QString& text : {QStringLiteral("Look before you leap."), QStringLiteral("Haste makes waste.")}) {
    settings.StaticText = text;
    TicksUntilNextPass();
    const int expected = (platform::screenWidthTwips() + Width() + 49) / 50;
    const std::vector<bool> shown = StepsUntilNextPass();
    ASSERT_GE(shown.size(), 2u) << text.toStdString();
    EXPECT_TRUE(std::all_of(shown.begin(), shown.end() - 1, [](bool lit) { return lit; })) << text.toStdString();
    EXPECT_FALSE(shown.back()) << text.toStdString();
    EXPECT_LE(static_cast<int>(shown.size()), expected) << text.toStdString();
    windows.banner.timer1Timer();
    EXPECT_TRUE(ShowsText()) << text.toStdString();
  }
}

TEST_F(BannerScrollTest, AQuoteWiderThanTheScreenScrollsInFull) {
  settings.StaticText = QString(400, QLatin1Char('W'));
  windows.banner.timer1Timer();
  EXPECT_GT(Width(), platform::screenWidthTwips());
  const std::vector<bool> shown = StepsUntilNextPass();
  EXPECT_GE(static_cast<int>(shown.size()), (platform::screenWidthTwips() + Width()) / 50 - 1);
  EXPECT_TRUE(std::all_of(shown.begin(), shown.end() - 1, [](bool lit) { return lit; }));
  EXPECT_FALSE(shown.back());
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
