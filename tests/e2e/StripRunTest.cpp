// SPDX-License-Identifier: GPL-3.0-or-later
// A whole run with a fixed quote at the bottom of the screen and nothing else
// started: the blank screen at once, the strip at 8 s, and the end on the
// first mouse movement once the strip is up.
#include <QFile>
#include <QImage>
#include <QList>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {
namespace {

constexpr int kStripHeightPx = 600 / kTwipsPerPixel;
constexpr int kFramesToWatch = 10;

struct StripFrame {
  QImage screen;
  QList<Band> bands;
};

StripFrame grabStripFrame() {
  StripFrame frame{grabScreen(), {}};
  frame.bands = blackBands(frame.screen);
  return frame;
}

bool stripDrawn(const StripFrame& frame) {
  return frame.bands.size() == 1 && frame.bands.first().height >= kStripHeightPx - 1;
}

double bottomStripTopPx(int screenHeightPx) {
  return (screenHeightPx * kTwipsPerPixel - 700) / double(kTwipsPerPixel);
}

TEST_F(SaverRun, FixedQuoteScrollsAtTheBottomAndTheMouseEndsTheRun) {
  drive.setParams({{QStringLiteral("QuipType"), 0},
                   {QStringLiteral("StaticText"), QStringLiteral("Gone fishing, back at noon")},
                   {QStringLiteral("PersonalMsg"), 0},
                   {QStringLiteral("UsePassword"), 0},
                   {QStringLiteral("TakeMessages"), 0},
                   {QStringLiteral("Position"), 2},
                   {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  QProcess& saver = startSaver({QStringLiteral("/s")});

  std::optional<QRgb> blank;
  ASSERT_TRUE(pollUntil([&] { return (blank = colourAround(grabScreen(), Band{})) && isBlankScreenColour(*blank); },
                        5000))
      << "no blank screen in one of its colours";
  ASSERT_TRUE(nudgePointer());  // still in the start-up sequence: ignored

  StripFrame frame;
  ASSERT_TRUE(pollUntil([&] { return stripDrawn(frame = grabStripFrame()); }, 15000)) << "no strip came up";
  ASSERT_EQ(saver.state(), QProcess::Running) << "the mouse ended the run before the strip was up";

  QList<StripFrame> frames{frame};
  while (frames.size() < kFramesToWatch) {
    pause(kPollStepMs);
    frames.append(grabStripFrame());
  }
  const double expectedTop = bottomStripTopPx(frame.screen.height());
  int mostText = -1;
  for (const StripFrame& seen : frames) {
    ASSERT_EQ(seen.bands.size(), 1) << "not one strip on the screen";
    const Band band = seen.bands.first();
    EXPECT_NEAR(band.top, expectedTop, 1.0);
    EXPECT_NEAR(band.height, kStripHeightPx, 1);
    EXPECT_EQ(colourAround(seen.screen, band), blank) << "the blank screen changed colour around the strip";
    if (textPixels(seen.screen, band) <= mostText) continue;
    mostText = textPixels(seen.screen, band);
    frame = seen;
  }
  EXPECT_GT(mostText, 50) << "no text scrolled across the strip";
  frame.screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-saver.png"));

  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(endsWithCodeZero(saver, 5000));
}

}  // namespace
}  // namespace e2e
