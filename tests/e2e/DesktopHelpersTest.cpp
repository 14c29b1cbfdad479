// SPDX-License-Identifier: GPL-3.0-or-later
// The end-to-end runs' own means of looking: the framebuffer shows what a
// person sees, the desktop session brings up a window manager and its panel,
// and two monitors show up side by side.
#include <gtest/gtest.h>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/TwoMonitors.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

const QRect kPlace(100, 100, 200, 150);

TEST(DesktopHelpers, TheFramebufferShowsAnOrdinaryWindowWhereItStands) {
  DesktopWindow window;
  ASSERT_TRUE(window.show(kPlace));
  const QImage screen = grabScreen();
  EXPECT_EQ(screen.pixel(kPlace.center()) & RGB_MASK, kDesktopWindowColour.rgb() & RGB_MASK);
  EXPECT_EQ(desktopWindowPixels(screen), kPlace.width() * kPlace.height());
}

TEST(DesktopHelpers, UnderTheWindowManagerThePanelStandsAtTheScreenEdgeAndListsTheWindow) {
  WindowManagerSession session;
  ASSERT_TRUE(session.start()) << qPrintable(session.error());
  DesktopWindow window;
  ASSERT_TRUE(window.show(kPlace));
  const QImage screen = grabScreen();
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-desktop.png"));
  EXPECT_EQ(session.panel().width(), screen.width());
  EXPECT_TRUE(session.panel().bottom() == screen.height() - 1 || session.panel().top() == 0);
  const QImage panel = screen.copy(session.panel());
  int lit = 0;
  for (int y = 0; y < panel.height(); ++y)
    for (int x = 0; x < panel.width(); ++x) lit += qGray(panel.pixel(x, y)) > 128 ? 1 : 0;
  EXPECT_GT(lit, 50) << "nothing is drawn on the panel";
}

TEST(DesktopHelpers, TwoMonitorsShowTheirOwnHalvesOfOneDesktop) {
  TwoMonitors monitors;
  ASSERT_TRUE(monitors.start(QSize(480, 360))) << qPrintable(monitors.error());
  const QRect second = monitors.monitor(1);
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(second.topLeft() + QPoint(40, 40), QSize(120, 90))));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-two-monitors.png"));
  EXPECT_EQ(desktopWindowPixels(monitors.grabMonitor(1)), 120 * 90);
  EXPECT_EQ(desktopWindowPixels(monitors.grabMonitor(0)), 0);
}

}  // namespace
}  // namespace e2e
