// SPDX-License-Identifier: GPL-3.0-or-later
// The blank screen: shown by its load, and the input it passes on.
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include "tests/support/WindowFixture.h"

namespace {

class BlankFormTest : public fixture::WindowTest {
 protected:
  BlankFormTest() {
    glim::settings.TakeMessages = glim::False;
    glim::run.InputArmed = glim::True;
  }
};

TEST_F(BlankFormTest, LoadingShowsItOverTheWholeScreen) {
  windows.blankForm.setBackColor(QColor(0, 128, 0));
  EXPECT_TRUE(windows.blankForm.window()->isVisible());
  EXPECT_EQ(windows.blankForm.window()->geometry(), QGuiApplication::primaryScreen()->geometry());
}

TEST_F(BlankFormTest, TheTopLeftCornerIsNoMovement) {
  windows.blankForm.load();
  windows.blankForm.mouseMove(0, 0);
  EXPECT_FALSE(fakes.programEnd->ended());
  windows.blankForm.mouseMove(15, 0);
  EXPECT_TRUE(fakes.programEnd->ended());
}

TEST_F(BlankFormTest, ClicksAndKeysInterrupt) {
  windows.blankForm.load();
  windows.blankForm.mouseDown(0, 0);
  EXPECT_TRUE(fakes.programEnd->ended());

  auto& f = platform::installFakes();
  QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
  windows.blankForm.keyDown(&key);
  EXPECT_TRUE(f.programEnd->ended());
  EXPECT_EQ(f.keys->queued, 1);
}

TEST_F(BlankFormTest, RealMouseEventsReachTheInputWatch) {
  windows.blankForm.load();
  QTest::mouseMove(windows.blankForm.window(), QPoint(200, 100));
  QTest::mouseClick(windows.blankForm.window(), Qt::LeftButton, {}, QPoint(200, 100));
  EXPECT_TRUE(fakes.programEnd->ended());
}

}  // namespace
