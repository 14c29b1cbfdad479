// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's window that keeps raising itself above everything (an
// override-redirect window, 20 times a second) is kept below the guarded
// run: the screen shows the run, not it. X lets any program raise such a
// window, and the run can only put it back at once, so a look may catch it in
// the moment between; it never stays. On a bare X server and under openbox
// with a tint2 panel.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <algorithm>

#include "main/Password.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/Raiser.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

enum class Desktop { Bare, WindowManager };

std::string desktopName(const testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::Bare ? "BareServer" : "OpenboxAndTint2";
}

constexpr int kWindowsOfArmedRun = 2;
constexpr int kRaisesPerSecond = 20;
constexpr int kLooks = 60;
// At most this many looks may catch it in the moment before it is put back.
constexpr int kMomentaryLooks = kLooks / 10;

class RaiserRun : public SaverRun, public testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    if (GetParam() == Desktop::WindowManager) {
      ASSERT_TRUE(session_.start()) << qPrintable(session_.error());
    }
  }

  QString OutputFile(const char* what) const {
    return QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-raiser-%1-%2.png")
        .arg(QLatin1String(what), GetParam() == Desktop::Bare ? QStringLiteral("bare") : QStringLiteral("openbox"));
  }

  WindowManagerSession session_;
};

TEST_P(RaiserRun, AWindowThatKeepsRaisingItselfStaysBelowTheGuardedRun) {
  drive.setParams({{QStringLiteral("UsePassword"), -1},
                   {QStringLiteral("Password"), glim::HashPassword(QStringLiteral("open sesame"))},
                   {QStringLiteral("QuipType"), 0},
                   {QStringLiteral("StaticText"), QStringLiteral("Back in five minutes")},
                   {QStringLiteral("Position"), 1},
                   {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  QProcess& saver = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil([&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; }, 15000))
      << "the strip never came up";

  // Over the middle of the screen, where the strip runs.
  Raiser raiser;
  ASSERT_TRUE(raiser.start(QRect(262, 234, 500, 300), kRaisesPerSecond)) << "the raiser could not connect";
  pause(1000);
  int looksShowingIt = 0;
  int inARow = 0;
  int mostInARow = 0;
  int mostShown = 0;
  for (int i = 0; i < kLooks; ++i) {
    const QImage screen = grabScreen();
    const int shown = raiserPixels(screen);
    inARow = shown > 0 ? inARow + 1 : 0;
    mostInARow = std::max(mostInARow, inARow);
    if (shown > 0) ++looksShowingIt;
    if (shown > mostShown) {
      mostShown = shown;
      screen.save(OutputFile("worst"));
    }
    pause(37);
  }
  grabScreen().save(OutputFile("last"));
  EXPECT_GE(raiser.raises(), kRaisesPerSecond * 3) << "the raiser did not keep raising itself";
  EXPECT_LE(looksShowingIt, kMomentaryLooks) << "the raiser showed in " << looksShowingIt << " of " << kLooks
                                             << " looks, at most " << mostShown << " pixels";
  EXPECT_LE(mostInARow, 1) << "the raiser stayed on the screen for " << mostInARow << " looks in a row";
  EXPECT_EQ(saver.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(RunOn, RaiserRun, testing::Values(Desktop::Bare, Desktop::WindowManager), desktopName);

}  // namespace
}  // namespace e2e
