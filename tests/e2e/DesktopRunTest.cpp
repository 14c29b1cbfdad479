// SPDX-License-Identifier: GPL-3.0-or-later
// The run on a desktop as a new user meets it, on the settings the installer
// writes (the sample saver drawn at random, random quotes, the strip in the
// centre, messages taken), looked at as a person looks at the screen: on a
// bare X server and under openbox with a tint2 panel, on one monitor and on
// two, and on a desktop that grows while the run is up.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <optional>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/ResizableMonitor.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/TwoMonitors.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

enum class Desktop { Bare, WindowManager };

std::string desktopName(const testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::Bare ? "BareServer" : "OpenboxAndTint2";
}

QString outputFile(const char* what, Desktop desktop) {
  return QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-%1-%2.png")
      .arg(QLatin1String(what), desktop == Desktop::Bare ? QStringLiteral("bare") : QStringLiteral("openbox"));
}

QRect rowsOf(const QImage& screen, const Band& band) { return QRect(0, band.top, screen.width(), band.height); }

bool blankAllOver(const QImage& screen) {
  const std::optional<QRgb> colour = colourAround(screen, Band{});
  return colour && isBlankScreenColour(*colour);
}

std::optional<QRect> placeOf(const QString& windowName, int timeoutMs) {
  QStringList found;
  if (!pollUntil([&] { return !(found = windowsNamed(windowName)).isEmpty(); }, timeoutMs)) return {};
  return geometryOf(found.first());
}

// Real keys (XTEST) to whichever window has the focus, as a passer-by types:
// nothing here gives a window the focus.
bool typeText(const QString& text) {
  return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool pressKey(const QString& key) { return xdotool({QStringLiteral("key"), key}); }

class DesktopRun : public SaverRun, public testing::WithParamInterface<Desktop> {
 protected:
  // Another program's window in the middle of the screen, and the panel.
  void SetUp() override {
    SaverRun::SetUp();
    if (GetParam() == Desktop::WindowManager) {
      ASSERT_TRUE(session_.start()) << qPrintable(session_.error());
    }
    ASSERT_TRUE(window_.show(QRect(300, 250, 400, 260))) << "the desktop's window did not come up";
    desktop_ = grabScreen();
  }

  // Nothing of the desktop shows: neither its window nor its panel.
  void ExpectDesktopHidden(const QImage& screen, const char* when) {
    EXPECT_EQ(desktopWindowPixels(screen), 0) << "the desktop's window shows " << when;
    if (GetParam() == Desktop::WindowManager) {
      EXPECT_LT(shownThrough(desktop_, screen, session_.panel()), 0.05) << "the panel shows " << when;
    }
  }

  WindowManagerSession session_;
  DesktopWindow window_;
  QImage desktop_;
};

TEST_P(DesktopRun, TheRunHidesTheDesktopTheStripScrollsOverTheStarsAndOneMovementPaintsTheMenu) {
  QProcess& saver = startSaver({QStringLiteral("/s")});

  ASSERT_TRUE(pollUntil([] { return blankAllOver(grabScreen()); }, 5000)) << "no blank screen over everything";
  const QImage blank = grabScreen();
  blank.save(outputFile("blank", GetParam()));
  ExpectDesktopHidden(blank, "on the blank screen");

  QImage stars;
  ASSERT_TRUE(pollUntil([&] { return stripOverStars(stars = grabScreen()); }, 15000))
      << "no strip text over the stars";
  stars.save(outputFile("stars", GetParam()));
  ExpectDesktopHidden(stars, "under the stars");
  ASSERT_FALSE(programsFromDrive().isEmpty()) << "the sample saver is not running";

  // One movement ends the sample saver and brings up the menu.
  ASSERT_TRUE(nudgePointer());
  const std::optional<QRect> menu = menuOf(saver.processId(), 5000);
  ASSERT_TRUE(menu) << "one movement did not open the menu";
  QImage screen;
  const bool painted = pollUntil([&] { return greyWindowPainted(screen = grabScreen(), *menu); }, 5000);
  screen.save(outputFile("menu", GetParam()));
  ASSERT_TRUE(painted) << "the menu is not painted";
  EXPECT_TRUE(pollUntil([&] { return programsFromDrive().isEmpty(); }, 5000)) << "the sample saver still runs";
  screen = grabScreen();
  EXPECT_NEAR(menu->center().x(), screen.width() / 2, 2) << "the menu is not centred";
  const std::optional<QRgb> around = colourAround(screen, Band{menu->top(), menu->height()});
  EXPECT_TRUE(around && isBlankScreenColour(*around)) << "the blank screen does not show around the menu";
  ExpectDesktopHidden(screen, "around the menu");

  // The menu is system-modal: no other program takes the keyboard or the
  // pointer while it is open.
  OtherClient other;
  ASSERT_TRUE(other.connected());
  EXPECT_FALSE(other.grabKeyboard()) << "another program took the keyboard";
  EXPECT_FALSE(other.grabPointer()) << "another program took the pointer";
  EXPECT_EQ(saver.state(), QProcess::Running);
}

TEST_P(DesktopRun, OneKeyEndsTheSaverUnderneathAndTheRightPasswordAfterAWrongOneEndsTheRun) {
  drive.setParams({{QStringLiteral("UsePassword"), -1},
                   {QStringLiteral("Password"), glim::HashPassword(QStringLiteral("open sesame"))}});
  QProcess& saver = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil([] { return stripOverStars(grabScreen()); }, 15000)) << "no strip text over the stars";

  // The key goes to the run, whichever window has the focus: the menu comes
  // up and its Quit takes the queued Enter, which asks for the password.
  ASSERT_TRUE(pressKey(QStringLiteral("x")));
  const std::optional<QRect> dialog = placeOf(QStringLiteral("Password"), 5000);
  ASSERT_TRUE(dialog) << "one key did not ask for the password";
  ASSERT_TRUE(pollUntil(
      [&] {
        const QImage screen = grabScreen();
        return greyWindowPainted(screen, *dialog) && titleStripPainted(screen, *dialog);
      },
      5000))
      << "the password dialog is not painted with its title";
  EXPECT_TRUE(pollUntil([&] { return programsFromDrive().isEmpty(); }, 5000)) << "the sample saver still runs";
  // Centred by its client area; the title strip stands above it.
  EXPECT_NEAR(dialog->center().x(), grabScreen().width() / 2, 2) << "the password dialog is not centred";
  EXPECT_NEAR(dialog->center().y(), grabScreen().height() / 2, 15) << "the password dialog is not centred";

  ASSERT_TRUE(typeText(QStringLiteral("not it")));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  const std::optional<QRect> oops = placeOf(QStringLiteral("Oops!"), 5000);
  ASSERT_TRUE(oops) << "a wrong password was not refused";
  ASSERT_TRUE(pollUntil([&] { return titleStripPainted(grabScreen(), *oops); }, 5000)) << "\"Oops!\" has no title";
  grabScreen().save(outputFile("oops", GetParam()));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(pollUntil([] { return windowsNamed(QStringLiteral("Oops!")).isEmpty(); }, 5000));
  EXPECT_EQ(saver.state(), QProcess::Running) << "a wrong password ended the run";

  // The focus is back in the entry box: the right password, typed once the
  // wait after a wrong one is over, ends the run.
  pause(static_cast<int>(glim::WaitAfter(1).count()));
  ASSERT_TRUE(typeText(QStringLiteral("open sesame")));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  EXPECT_TRUE(endsWithCodeZero(saver, 10000));
}

INSTANTIATE_TEST_SUITE_P(RunOn, DesktopRun, testing::Values(Desktop::Bare, Desktop::WindowManager), desktopName);

class TwoMonitorRun : public SaverRun, public testing::WithParamInterface<Desktop> {};

TEST_P(TwoMonitorRun, TheRunAndTheSampleSaverCoverBothMonitorsAndTheMenuComesUpOnThePrimaryOne) {
  TwoMonitors monitors;
  ASSERT_TRUE(monitors.start(QSize(480, 360))) << qPrintable(monitors.error());
  WindowManagerSession session;
  if (GetParam() == Desktop::WindowManager) {
    ASSERT_TRUE(session.start()) << qPrintable(session.error());
  }
  QProcess& saver = startSaver({QStringLiteral("/s")});

  ASSERT_TRUE(pollUntil([&] { return blankAllOver(monitors.grabMonitor(0)) && blankAllOver(monitors.grabMonitor(1)); },
                        5000))
      << "the blank screen does not cover both monitors";

  // The text comes in at the right edge of the second monitor; the first
  // shows the strip as black rows, which hide the thick of the star field
  // around the desktop's centre.
  const Band strip = centreStrip(360);
  ASSERT_TRUE(pollUntil(
      [&] {
        const QImage right = monitors.grabMonitor(1);
        return stripText(right, rowsOf(right, strip)) && starsAround(right, strip);
      },
      15000))
      << "no strip text on the second monitor";
  const QImage left = monitors.grabMonitor(0);
  const QImage right = monitors.grabMonitor(1);
  grabScreen().save(outputFile("two-monitors-stars", GetParam()));
  EXPECT_TRUE(starsAround(left, strip)) << "the first monitor shows no stars";
  EXPECT_EQ(litPixels(left, rowsOf(left, strip)), 0) << "stars show through where the strip lies";

  ASSERT_TRUE(movePointer(100, 50));
  const std::optional<QRect> menu = menuOf(saver.processId(), 5000);
  ASSERT_TRUE(menu) << "one movement did not open the menu";
  EXPECT_NEAR(menu->center().x(), monitors.monitor(0).center().x(), 2) << "the menu is not centred on the primary";
  ASSERT_TRUE(pollUntil([&] { return greyWindowPainted(monitors.grabMonitor(0), *menu); }, 5000))
      << "the menu is not painted on the primary monitor";
  EXPECT_TRUE(pollUntil([&] { return blankAllOver(monitors.grabMonitor(1)); }, 5000))
      << "the second monitor does not show the blank screen alone";
  grabScreen().save(outputFile("two-monitors-menu", GetParam()));
}

INSTANTIATE_TEST_SUITE_P(RunOn, TwoMonitorRun, testing::Values(Desktop::Bare, Desktop::WindowManager),
                         desktopName);

TEST_F(SaverRun, AMonitorAddedWhileTheRunIsUpIsCoveredWithinASecond) {
  ResizableMonitor monitor;
  ASSERT_TRUE(monitor.start(QSize(480, 360))) << qPrintable(monitor.error());
  startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil([&] { return blankAllOver(monitor.grab()); }, 5000)) << "no blank screen";

  ASSERT_TRUE(monitor.resize(QSize(960, 360)));
  ASSERT_TRUE(pollUntil([&] { return blankAllOver(monitor.grab()); }, 1000, 50))
      << "the new half of the desktop was not covered within a second";

  // The strip and the sample saver come up across the whole of it.
  const Band strip = centreStrip(360);
  ASSERT_TRUE(pollUntil(
      [&] {
        const QImage screen = monitor.grab();
        return stripText(screen, QRect(480, strip.top, 480, strip.height)) && starsAround(screen, strip);
      },
      15000))
      << "no strip text on the new half";
  const QImage screen = monitor.grab();
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-grown-desktop.png"));
  EXPECT_EQ(litPixels(screen, QRect(0, strip.top, 480, strip.height)), 0) << "no strip across the first half";
  EXPECT_TRUE(starsAround(screen.copy(0, 0, 480, 360), strip)) << "no stars on the first half";
  EXPECT_TRUE(starsAround(screen.copy(480, 0, 480, 360), strip)) << "no stars on the new half";
}

}  // namespace
}  // namespace e2e
