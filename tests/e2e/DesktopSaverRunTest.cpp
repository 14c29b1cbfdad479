// SPDX-License-Identifier: GPL-3.0-or-later
// Runs over one of the desktop's own savers, made a module by the installer:
// the saver covers every monitor under the strip, whose text stays readable
// above it, and the mouse ends the saver with its program, and the run. On a
// bare X server, under openbox with its panel, and on two monitors.
#include <QFileInfo>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/TwoMonitors.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

// A saver of xscreensaver-data that covers its whole window with squares of
// changing shades, and needs neither GL nor a text or image source.
const QString kSaverProgram = QStringLiteral("/usr/libexec/xscreensaver/popsquares");
const QString kSaverName = QStringLiteral("Pop Squares");
const QString kQuote = QStringLiteral("Above the desktop's own saver");
// The first few letters of the quote, well inside the screen.
constexpr int kTextPixels = 1000;

// Share of the picture's pixels outside rows [skipTop, skipBottom) that are
// not black: a saver that has drawn covers nearly all of them.
double drawnShare(const QImage& picture, int skipTop = 0, int skipBottom = 0) {
  int drawn = 0;
  int counted = 0;
  for (int y = 0; y < picture.height(); ++y) {
    if (y >= skipTop && y < skipBottom) continue;
    for (int x = 0; x < picture.width(); ++x, ++counted) drawn += (picture.pixel(x, y) & RGB_MASK) != 0 ? 1 : 0;
  }
  return counted == 0 ? 0 : double(drawn) / counted;
}

class DesktopSaverRun : public SaverRun {
 protected:
  void SetUp() override {
    if (!QFileInfo(kSaverProgram).isExecutable()) GTEST_SKIP() << "xscreensaver-data is not installed";
    ASSERT_TRUE(drive.install(SaverDrive::DesktopSavers::OfTheMachine)) << qPrintable(drive.error());
  }

  QProcess& startOverTheSaver() {
    const QString file = moduleDescribedAs(drive.root() + QStringLiteral("/WINDOWS"), kSaverName);
    EXPECT_FALSE(file.isEmpty()) << "no module for " << qPrintable(kSaverName);
    drive.setParams({{QStringLiteral("ComboSelect"), file},
                     {QStringLiteral("UsePassword"), 0},
                     {QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("QuipType"), 0},
                     {QStringLiteral("StaticText"), kQuote},
                     {QStringLiteral("PersonalMsg"), 0},
                     {QStringLiteral("Position"), 1}});
    return startSaver({QStringLiteral("/s")});
  }

  // The saver's host, started from the drive's module, once each of its
  // windows has the saver's program drawing into it.
  testing::AssertionResult saverRunning(int programs) {
    const bool up = pollUntil(
        [&] {
          const QList<qint64> started = programsFromDrive();
          if (started.size() != 1) return false;
          host_ = started.first();
          programs_ = childrenOf(host_);
          return programs_.size() == programs;
        },
        15000);
    if (!up) return testing::AssertionFailure() << "the saver's host did not start " << programs << " programs";
    for (qint64 program : programs_) {
      const QStringList command = commandLineOf(program);
      if (command.size() < 3 || command.at(0) != kSaverProgram || command.at(1) != QLatin1String("-window-id"))
        return testing::AssertionFailure() << "not the saver: " << qPrintable(command.join(QLatin1Char(' ')));
    }
    return testing::AssertionSuccess();
  }

  // Moves the mouse until the saver, its programs and then the run are gone.
  void mouseEndsEverything(QProcess& run) {
    EXPECT_TRUE(pollUntil(
        [&] {
          nudgePointer();
          return !processRunning(host_);
        },
        10000))
        << "the mouse did not end the saver";
    for (qint64 program : programs_)
      EXPECT_TRUE(pollUntil([&] { return !processRunning(program); }, 5000)) << "the saver's program outlived its host";
    EXPECT_TRUE(pollUntil(
        [&] {
          nudgePointer();
          return run.state() == QProcess::NotRunning;
        },
        10000))
        << "the mouse did not end the run";
    EXPECT_TRUE(endsWithCodeZero(run, 0));
  }

  qint64 host_ = 0;
  QList<qint64> programs_;
};

TEST_F(DesktopSaverRun, OnABareServerTheSaverCoversTheScreenUnderTheStrip) {
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(100, 100, 300, 200)));
  QProcess& run = startOverTheSaver();
  ASSERT_TRUE(saverRunning(1));

  QImage screen;
  std::optional<Band> strip;
  ASSERT_TRUE(pollUntil([&] { return (strip = stripWithText(screen = grabScreen(), kTextPixels)).has_value(); }, 25000))
      << "no strip with text came up over the saver";
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-desktop-saver.png"));
  EXPECT_EQ(desktopWindowPixels(screen), 0) << "the desktop shows through";
  EXPECT_FALSE(colourAround(screen, *strip)) << "one colour around the strip: the blank screen, not the saver";
  EXPECT_GT(drawnShare(screen, strip->top, strip->bottom()), 0.95) << "the saver has not drawn the screen";
  mouseEndsEverything(run);
}

TEST_F(DesktopSaverRun, UnderAWindowManagerTheStripStaysAboveTheFullScreenSaver) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  QProcess& run = startOverTheSaver();
  ASSERT_TRUE(saverRunning(1));
  const QStringList windows = windowsNamed(kSaverName);
  ASSERT_EQ(windows.size(), 1);
  EXPECT_EQ(geometryOf(windows.first()), QRect(QPoint(0, 0), grabScreen().size())) << "not full screen";

  QImage screen;
  std::optional<Band> strip;
  ASSERT_TRUE(pollUntil([&] { return (strip = stripWithText(screen = grabScreen(), kTextPixels)).has_value(); }, 25000))
      << "no strip with text came up over the saver";
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-desktop-saver-openbox.png"));
  const QImage abovePanel = screen.copy(0, 0, screen.width(), session.panel().top());
  EXPECT_GT(drawnShare(abovePanel, strip->top, strip->bottom()), 0.95) << "the saver has not drawn the screen";
  EXPECT_FALSE(colourAround(abovePanel, *strip)) << "one colour around the strip: the blank screen, not the saver";
  mouseEndsEverything(run);
}

TEST_F(DesktopSaverRun, OnTwoMonitorsTheSaverCoversBoth) {
  TwoMonitors monitors;
  ASSERT_TRUE(monitors.start(QSize(480, 360))) << qPrintable(monitors.error());
  QProcess& run = startOverTheSaver();
  ASSERT_TRUE(saverRunning(2));

  std::optional<Band> strip;
  QImage first;
  ASSERT_TRUE(pollUntil([&] { return (strip = stripWithText(first = monitors.grabMonitor(0), kTextPixels)).has_value(); }, 25000))
      << "no strip with text came up over the saver";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-desktop-saver-two-monitors.png"));
  const QImage second = monitors.grabMonitor(1);
  EXPECT_GT(drawnShare(first, strip->top, strip->bottom()), 0.95) << "the saver has not drawn the first monitor";
  // The strip runs across both monitors, in the same rows.
  EXPECT_GT(drawnShare(second, strip->top, strip->bottom()), 0.95) << "the saver has not drawn the second monitor";
  EXPECT_FALSE(colourAround(second, Band{})) << "one colour on the second monitor, not the saver";
  mouseEndsEverything(run);
}

}  // namespace
}  // namespace e2e
