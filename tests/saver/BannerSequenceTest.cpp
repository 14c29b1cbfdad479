// SPDX-License-Identifier: GPL-3.0-or-later
// The banner's start-up sequence, one Timer2 tick at a time.
#include <SQLiteCpp/Database.h>

#include "main/Resume.h"
#include "platform/window/Twips.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;
using glim::settings;
using platform::PointerShape;

class BannerSequenceTest : public fixture::WindowTest {
 protected:
  BannerSequenceTest() {
    UseDrive();
    settings.ComboSelect = QStringLiteral("STARS.SCR");
    settings.QuipType = 0;
    settings.StaticText = QStringLiteral("A quote");
    Window("BlankForm").load();
    Window("BlankForm").hide();
    windows.banner.load();
  }
  void Ticks(int n) {
    for (int i = 0; i < n; ++i) windows.banner.timer2Timer();
  }
  platform::Timer& Timer(const char* name) { return windows.banner.timer(QString::fromLatin1(name)); }
};

TEST_F(BannerSequenceTest, LoadStartsTheSequenceAtOneSecondTicks) {
  EXPECT_EQ(run.RunState, 1);
  EXPECT_TRUE(Timer("Timer2").enabled());
  EXPECT_EQ(Timer("Timer2").interval(), 1000);
  EXPECT_FALSE(Timer("Timer1").running());
  EXPECT_FALSE(windows.banner.window()->isVisible());
}

TEST_F(BannerSequenceTest, EachSecondDoesItsStep) {
  Ticks(1);  // 1 s: layout, hourglass, input off
  EXPECT_EQ(run.RunState, 2);
  EXPECT_EQ(fakes.pointer->current(), PointerShape::Hourglass);
  EXPECT_EQ(run.InputArmed, glim::False);
  EXPECT_EQ(windows.banner.height(), 600);
  EXPECT_FALSE(Window("BlankForm").window()->isVisible());

  Ticks(1);  // 2 s: the blank screen
  EXPECT_TRUE(Window("BlankForm").window()->isVisible());
  Ticks(2);  // 3 s, 4 s: waiting
  EXPECT_EQ(run.RunState, 4);
  EXPECT_TRUE(fakes.starter->commands.empty());

  Ticks(1);  // 5 s: the other saver
  EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QStringLiteral("STARS.SCR /s")});
  Ticks(2);  // 6 s, 7 s: waiting
  EXPECT_EQ(run.RunState, 6);
  EXPECT_EQ(run.InputArmed, glim::False);
  EXPECT_FALSE(windows.banner.window()->isVisible());

  Ticks(1);  // 8 s: strip raised, scrolling, armed, pointer back
  EXPECT_EQ(run.RunState, 7);
  EXPECT_TRUE(windows.banner.window()->isVisible());
  EXPECT_TRUE(Timer("Timer1").running());
  EXPECT_EQ(Timer("Timer1").interval(), 50);
  EXPECT_FALSE(Timer("Timer2").enabled());
  EXPECT_EQ(run.InputArmed, glim::True);
  EXPECT_EQ(fakes.pointer->current(), PointerShape::Default);
  EXPECT_FALSE(fakes.windows->topmost.empty());

  Ticks(3);
  EXPECT_EQ(run.RunState, 7);
  EXPECT_EQ(fakes.starter->commands.size(), 1u);
}

TEST_F(BannerSequenceTest, TheStripSpansTheScreenAtItsPosition) {
  const int screenHeight = platform::screenHeightTwips();
  const struct {
    qint16 position;
    int top;
  } cases[] = {{0, 100}, {1, screenHeight / 2 - 300}, {2, screenHeight - 700}};
  for (const auto& c : cases) {
    settings.Position = c.position;
    windows.banner.LayoutBanner();
    EXPECT_EQ(windows.banner.top(), c.top) << c.position;
    EXPECT_EQ(windows.banner.left(), 0);
    EXPECT_EQ(windows.banner.width(), Window("BlankForm").width());
    EXPECT_EQ(windows.banner.width(), platform::screenWidthTwips());
    EXPECT_EQ(windows.banner.controlHeight(QStringLiteral("Picture1")), 600);
  }
}

TEST_F(BannerSequenceTest, PositionThreeRunsWithoutAStrip) {
  settings.Position = 3;
  Ticks(8);
  EXPECT_TRUE(Window("BlankForm").window()->isVisible());
  EXPECT_EQ(fakes.starter->commands.size(), 1u);
  EXPECT_EQ(run.InputArmed, glim::True);
  EXPECT_FALSE(windows.banner.window()->isVisible());
  EXPECT_FALSE(Timer("Timer1").running());
}

TEST_F(BannerSequenceTest, ARandomSaverIsDrawnFromTheSaversTable) {
  drive.savers({QStringLiteral("ONE.SCR"), QStringLiteral("TWO.SCR"), QStringLiteral("THREE.SCR")});
  settings.ComboSelect = QStringLiteral("(Random)");
  fakes.random->values = {0.0, 0.5, 0.99};
  for (const char* expected : {"C:\\WINDOWS\\ONE.SCR /s", "C:\\WINDOWS\\TWO.SCR /s", "C:\\WINDOWS\\THREE.SCR /s"}) {
    fakes.starter->commands.clear();
    run.RunState = 4;
    Ticks(1);
    EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QString::fromLatin1(expected)});
  }
}

TEST_F(BannerSequenceTest, TheRandomChoiceIsCaseSensitive) {
  settings.ComboSelect = QStringLiteral("(random)");
  run.RunState = 4;
  Ticks(1);
  EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QStringLiteral("(random) /s")});
}

TEST_F(BannerSequenceTest, ASaverTableWithoutUsableRowsEndsTheDraw) {
  settings.ComboSelect = QStringLiteral("(Random)");
  drive.db().sqlite().exec("INSERT INTO Savers (SaverFile, RecNum) VALUES ('GAP.SCR', 7)");
  run.RunState = 4;
  Ticks(1);
  EXPECT_TRUE(fakes.starter->commands.empty()) << "no saver to start";
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
  EXPECT_EQ(run.RunState, 5);
}

// Each run makes its command afresh: once the owner has emptied the list of
// permitted savers, a restart starts none, and never the last one again with
// a second " /s".
TEST_F(BannerSequenceTest, ARestartAfterTheSaversTableWasEmptiedStartsNoSaver) {
  drive.savers({QStringLiteral("STARS.SCR")});
  settings.ComboSelect = QStringLiteral("(Random)");
  run.RunState = 4;
  Ticks(1);
  EXPECT_EQ(fakes.starter->commands, std::vector<QString>{QStringLiteral("C:\\WINDOWS\\STARS.SCR /s")});

  drive.savers({});
  glim::ResumeSaver(glim::BannerRestart::UnloadReload);
  Ticks(8);
  EXPECT_EQ(run.RunState, 7);
  EXPECT_EQ(fakes.starter->commands.size(), 1u);
}

TEST_F(BannerSequenceTest, AFailedSaverStartIsIgnored) {
  fakes.starter->codes = {2};
  Ticks(8);
  EXPECT_EQ(run.RunState, 7);
  EXPECT_TRUE(windows.banner.window()->isVisible());
  EXPECT_TRUE(fakes.messageBoxes->shown.empty());
}

}  // namespace
