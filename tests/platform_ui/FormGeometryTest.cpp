// SPDX-License-Identifier: GPL-3.0-or-later
// Twips: conversion, window and control geometry kept in twips, auto-sized
// labels, window borders, fonts and colours.
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>

#include "platform/FakeServices.h"
#include "platform/window/Twips.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

class FormGeometryTest : public ::testing::Test {
 protected:
  platform::Fakes& fakes = platform::installFakes();
};

TEST_F(FormGeometryTest, TwipsFollowTheScreensLogicalDpi) {
  const int dpi = platform::logicalDpiX();
  EXPECT_EQ(dpi, qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
  EXPECT_EQ(platform::twipsToPixelsX(1440), dpi);
  EXPECT_EQ(platform::pixelsToTwipsY(platform::logicalDpiY()), 1440);
  for (int pixels = -50; pixels <= 2000; ++pixels) {
    ASSERT_EQ(platform::twipsToPixelsX(platform::pixelsToTwipsX(pixels)), pixels);
    ASSERT_EQ(platform::twipsToPixelsY(platform::pixelsToTwipsY(pixels)), pixels);
  }
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  EXPECT_EQ(platform::screenWidthTwips(), platform::pixelsToTwipsX(screen.width()));
  EXPECT_EQ(platform::screenHeightTwips(), platform::pixelsToTwipsY(screen.height()));
}

TEST_F(FormGeometryTest, WindowAndControlsKeepTheirTwipsAndArePlacedInPixels) {
  auto panel = control("Panel3D2", ControlKind::Panel, 1080, 120, 3615, 495);
  auto inside = control("FromText", ControlKind::TextBox, 120, 120, 3375, 285);
  inside.parent = QStringLiteral("Panel3D2");
  platform::FormDesign design;
  design.width = 6060;
  design.height = 5280;
  TestForm form({panel, inside}, design);

  EXPECT_EQ(form.width(), 6060);
  EXPECT_EQ(form.window()->width(), platform::twipsToPixelsX(6060));
  form.move(1234, 567);
  EXPECT_EQ(form.left(), 1234);
  EXPECT_EQ(form.top(), 567);
  form.setHeight(990);
  EXPECT_EQ(form.window()->height(), platform::twipsToPixelsY(990));

  QWidget* box = form.controlWidget(QStringLiteral("FromText"));
  EXPECT_EQ(box->parentWidget(), form.controlWidget(QStringLiteral("Panel3D2")));
  EXPECT_EQ(box->geometry(), QRect(platform::twipsToPixelsX(120), platform::twipsToPixelsY(120),
                                   platform::twipsToPixelsX(3375), platform::twipsToPixelsY(285)));
  form.setControlTop(QStringLiteral("FromText"), 1001);
  form.setControlWidth(QStringLiteral("FromText"), 2999);
  EXPECT_EQ(form.controlTop(QStringLiteral("FromText")), 1001);
  EXPECT_EQ(form.controlWidth(QStringLiteral("FromText")), 2999);
  EXPECT_EQ(form.controlHeight(QStringLiteral("FromText")), 285);
  EXPECT_EQ(box->y(), platform::twipsToPixelsY(1001));
}

// A strip moved 50 twips a tick travels exactly 50 twips a tick, however the
// twips round to pixels.
TEST_F(FormGeometryTest, AControlMovedInSmallStepsDoesNotDrift) {
  TestForm form({control("Picture1", ControlKind::Picture, 9000, 0, 2000, 600)});
  for (int tick = 0; tick < 100; ++tick) {
    form.setControlLeft(QStringLiteral("Picture1"), form.controlLeft(QStringLiteral("Picture1")) - 50);
  }
  EXPECT_EQ(form.controlLeft(QStringLiteral("Picture1")), 4000);
  EXPECT_EQ(form.controlWidget(QStringLiteral("Picture1"))->x(), platform::twipsToPixelsX(4000));
}

TEST_F(FormGeometryTest, AnAutoSizedLabelTakesTheWidthOfItsCaption) {
  auto sized = [](const char* name, const char* caption) {
    auto label = control(name, ControlKind::Label, 0, 0, 15, 600, caption);
    label.autoSize = true;
    label.font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 24, true};
    return label;
  };
  TestForm form({sized("Label1", "&From:"), sized("Label2", "From:"), sized("Label3", "")});
  auto* label = form.control<QLabel>(QStringLiteral("Label2"));
  EXPECT_EQ(form.controlWidth(QStringLiteral("Label2")), platform::pixelsToTwipsX(label->sizeHint().width()));
  EXPECT_GT(form.controlWidth(QStringLiteral("Label2")), 15);
  EXPECT_EQ(form.controlWidth(QStringLiteral("Label1")), form.controlWidth(QStringLiteral("Label2")))
      << "the mnemonic's & takes no room";

  const int shortWidth = form.controlWidth(QStringLiteral("Label3"));
  form.setCaption(QStringLiteral("Label3"), QStringLiteral("A quote much wider than the first"));
  const int longWidth = form.controlWidth(QStringLiteral("Label3"));
  EXPECT_GT(longWidth, shortWidth);
  EXPECT_EQ(form.controlWidget(QStringLiteral("Label3"))->width(), platform::twipsToPixelsX(longWidth));
  form.setCaption(QStringLiteral("Label3"), QStringLiteral("A"));
  EXPECT_LT(form.controlWidth(QStringLiteral("Label3")), longWidth);
}

TEST_F(FormGeometryTest, BordersGiveTheWindowItsFrame) {
  const struct {
    platform::Border border;
    bool controlBox;
    bool maximized;
    bool frameless, closeButton, fixed;
  } cases[] = {
      {platform::Border::None, false, false, true, false, false},
      {platform::Border::Thin, false, false, true, false, false},
      {platform::Border::FixedSingle, false, false, false, false, true},
      {platform::Border::FixedSingle, true, false, false, true, true},
      {platform::Border::None, false, true, true, false, false},
  };
  for (const auto& c : cases) {
    platform::FormDesign design;
    design.border = c.border;
    design.controlBox = c.controlBox;
    design.maximized = c.maximized;
    design.caption = QStringLiteral("Leave a Message");
    design.width = 3000;
    design.height = 2000;
    TestForm form({}, design);
    const Qt::WindowFlags flags = form.window()->windowFlags();
    const int index = static_cast<int>(&c - cases);
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), c.frameless) << index;
    EXPECT_EQ(flags.testFlag(Qt::WindowCloseButtonHint), c.closeButton) << index;
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << index;
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << index;
    EXPECT_EQ(form.window()->minimumSize() == form.window()->maximumSize(), c.fixed) << index;
    EXPECT_EQ(form.window()->windowTitle(), design.caption) << index;
    if (c.maximized) {
      form.show();
      EXPECT_EQ(form.window()->geometry(), QGuiApplication::primaryScreen()->geometry());
      EXPECT_EQ(form.width(), platform::screenWidthTwips());
      EXPECT_EQ(form.height(), platform::screenHeightTwips());
    }
  }
}

TEST_F(FormGeometryTest, AThinBorderIsADarkLineAroundTheWindow) {
  platform::FormDesign design = uitest::sized(1500, 1500);
  design.border = platform::Border::Thin;
  TestForm form({}, design);
  form.show();
  const QImage image = form.window()->grab().toImage();
  EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() / 2), QColor(Qt::black));
  EXPECT_EQ(image.pixelColor(5, 5), QColor(192, 192, 192));
}

// The windows' sizes were made for Arial's widths: the classic sans-serif
// must come out as a font with those widths, not as the default sans-serif.
TEST_F(FormGeometryTest, TheClassicSansSerifBecomesOneWithArialsWidthsAtItsPointSize) {
  auto label = control("Label1", ControlKind::Label, 0, 0, 900, 300, "x");
  label.font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 9.75, false};
  platform::FormDesign design;
  design.font = {QStringLiteral("MS Sans Serif"), 12, true};
  TestForm form({label, control("Label2", ControlKind::Label, 0, 300, 900, 300, "y")}, design);

  const QFont own = form.controlWidget(QStringLiteral("Label1"))->font();
  EXPECT_EQ(QFontInfo(own).family(), QStringLiteral("Liberation Sans"));
  EXPECT_EQ(own.styleHint(), QFont::SansSerif);
  EXPECT_DOUBLE_EQ(own.pointSizeF(), 9.75);
  EXPECT_FALSE(own.bold());
  const QFont inherited = form.controlWidget(QStringLiteral("Label2"))->font();
  EXPECT_DOUBLE_EQ(inherited.pointSizeF(), 12);
  EXPECT_TRUE(inherited.bold());
}

TEST_F(FormGeometryTest, ALabelsColourAndItalicsComeFromTheDesign) {
  auto label = control("Label2", ControlKind::Label, 0, 0, 3000, 600, "Glimmerby");
  label.font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 24, false, true};
  label.foreColor = QColor(0, 0, 255);
  TestForm form({label});
  auto* shown = form.control<QLabel>(QStringLiteral("Label2"));
  EXPECT_TRUE(shown->font().italic());
  EXPECT_EQ(shown->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  form.setWindowCaption(QStringLiteral("Edit a Quote"));
  EXPECT_EQ(form.window()->windowTitle(), QStringLiteral("Edit a Quote"));
  EXPECT_EQ(form.windowCaption(), QStringLiteral("Edit a Quote"));
}

TEST_F(FormGeometryTest, TheBackgroundColourFillsTheWindow) {
  TestForm form;
  EXPECT_EQ(form.backColor(), QColor(192, 192, 192));
  form.setBackColor(QColor(0, 0, 128));
  EXPECT_EQ(form.backColor(), QColor(0, 0, 128));
  EXPECT_EQ(form.window()->palette().color(QPalette::Window), QColor(0, 0, 128));
  EXPECT_TRUE(form.window()->autoFillBackground());
}

}  // namespace
