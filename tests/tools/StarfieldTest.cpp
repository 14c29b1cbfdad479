// SPDX-License-Identifier: GPL-3.0-or-later
// The sample saver: its star field, its window's reaction to input, and its
// executable on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QRegion>
#include <QtTest/QTest>

#include "tests/tools/ExecutableRun.h"
#include "tools/starfield/StarField.h"
#include "tools/starfield/StarWindow.h"

namespace {

bool covers(const QRegion& region, const QRect& rect) { return region.intersected(rect) == QRegion(rect); }

double distanceFromCentre(const QRect& rect, const QSize& area) {
  const QPointF offset = QPointF(rect.center()) - QPointF(area.width() / 2.0, area.height() / 2.0);
  return std::hypot(offset.x(), offset.y());
}

TEST(StarFieldTest, FramesRepaintOnlySmallRectanglesWhereStarsWereAndAre) {
  const QSize area(640, 480);
  StarField field(area, 300, 7);
  for (int frame = 0; frame < 200; ++frame) {
    const std::vector<QRect> before = field.starRects();
    const std::vector<QRect> dirty = field.advance();
    const std::vector<QRect> after = field.starRects();
    QRegion repainted;
    for (const QRect& rect : dirty) {
      ASSERT_LE(rect.width(), 3);
      ASSERT_LE(rect.height(), 3);
      repainted += rect;
    }
    for (size_t i = 0; i < after.size(); ++i) {
      ASSERT_TRUE(QRect(QPoint(0, 0), area).intersects(after[i]));
      if (before[i] == after[i]) continue;
      ASSERT_TRUE(covers(repainted, before[i]) && covers(repainted, after[i])) << "frame " << frame << " star " << i;
    }
  }
}

TEST(StarFieldTest, StarsFlyOutwardAndStartAgainNearTheCentre) {
  const QSize area(640, 480);
  StarField field(area, 300, 11);
  int restarts = 0;
  for (int frame = 0; frame < 100; ++frame) {
    const std::vector<QRect> before = field.starRects();
    field.advance();
    const std::vector<QRect> after = field.starRects();
    for (size_t i = 0; i < after.size(); ++i) {
      if (distanceFromCentre(after[i], area) >= distanceFromCentre(before[i], area) - 1.5) continue;
      ++restarts;
      ASSERT_LE(std::abs(after[i].center().x() - area.width() / 2), area.width() / 8);
      ASSERT_LE(std::abs(after[i].center().y() - area.height() / 2), area.height() / 8);
    }
  }
  EXPECT_GT(restarts, 0);
}

class StarWindowTest : public ::testing::Test {
 protected:
  StarWindowTest() : window_(QRect(0, 0, 320, 240)) { window_.start(); }

  void moveTo(QPoint global) {
    QMouseEvent move(QEvent::MouseMove, QPointF(window_.mapFromGlobal(global)), QPointF(global), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window_, &move);
  }

  StarWindow window_;
};

TEST_F(StarWindowTest, EndsOnAKey) {
  QTest::keyClick(&window_, Qt::Key_Space);
  EXPECT_FALSE(window_.isVisible());
}

TEST_F(StarWindowTest, EndsOnAClick) {
  QTest::mouseClick(&window_, Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_FALSE(window_.isVisible());
}

TEST_F(StarWindowTest, EndsOnlyWhenThePointerMovesMoreThanAFewPixels) {
  QEnterEvent enter(QPointF(50, 50), QPointF(50, 50), QPointF(50, 50));
  QApplication::sendEvent(&window_, &enter);
  moveTo(QPoint(100, 100));  // first seen here
  for (const QPoint jitter : {QPoint(102, 101), QPoint(96, 100), QPoint(100, 104), QPoint(100, 100)}) {
    moveTo(jitter);
    ASSERT_TRUE(window_.isVisible()) << jitter.x() << "," << jitter.y();
  }
  moveTo(QPoint(103, 102));
  EXPECT_FALSE(window_.isVisible());
}

class StarfieldProcessTest : public ::testing::TestWithParam<const char*> {};

// Both modes wait for the user; a crash or an early exit shows up here.
TEST_P(StarfieldProcessTest, KeepsRunningOnTheOffscreenPlatform) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  QProcess saver;
  saver.setProcessEnvironment(environment);
  saver.start(tools_test::binary(QStringLiteral("starfield")), {QString::fromLatin1(GetParam())});
  ASSERT_TRUE(saver.waitForStarted(10000));
  EXPECT_FALSE(saver.waitForFinished(1500)) << saver.readAllStandardError().toStdString();
  saver.kill();
  saver.waitForFinished(10000);
}

INSTANTIATE_TEST_SUITE_P(Modes, StarfieldProcessTest, ::testing::Values("/s", "/c", "/C"),
                         [](const auto& info) { return std::to_string(info.index); });

}  // namespace
