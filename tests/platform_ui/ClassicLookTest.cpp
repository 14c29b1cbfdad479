// SPDX-License-Identifier: GPL-3.0-or-later
// The classic look over a dark desktop theme: the windows keep the design's
// black text on light grey, their buttons' faces are the same flat grey, and
// a menu that drops down has the window's font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMenu>
#include <QStyle>

#include "platform/FakeServices.h"
#include "platform/window/ClassicLook.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using uitest::control;
using uitest::TestForm;

// A theme's dark palette: light text on dark faces.
QPalette darkTheme() {
  QPalette dark(Qt::white, QColor(53, 53, 53));
  dark.setColor(QPalette::Text, Qt::white);
  dark.setColor(QPalette::Base, QColor(30, 30, 30));
  dark.setColor(QPalette::ButtonText, Qt::white);
  return dark;
}

class ClassicLookTest : public ::testing::Test {
 protected:
  ClassicLookTest() : style_(QApplication::style()->name()), palette_(QApplication::palette()) {
    QApplication::setPalette(darkTheme());
    platform::useClassicLook();
  }
  ~ClassicLookTest() override {
    QApplication::setStyle(style_);
    QApplication::setPalette(palette_);
  }
  platform::Fakes& fakes = platform::installFakes();

 private:
  QString style_;
  QPalette palette_;
};

// The darkest and the most common colour in a part of a picture.
struct Colours {
  QRgb darkest = 0xffffffff;
  QRgb common = 0;
};

Colours coloursIn(const QImage& image, const QRect& part) {
  std::map<QRgb, int> counts;
  Colours found;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      ++counts[pixel];
      if (qGray(pixel) < qGray(found.darkest)) found.darkest = pixel;
    }
  }
  int most = 0;
  for (const auto& [colour, count] : counts) {
    if (count > most) std::tie(found.common, most) = std::pair(colour, count);
  }
  return found;
}

TEST_F(ClassicLookTest, ADarkThemeLeavesBlackTextOnTheDesignsGrey) {
  TestForm form({control("Label1", ControlKind::Label, 120, 120, 2400, 255, "Use Screensaver:"),
                 control("Command1", ControlKind::Button, 120, 600, 2400, 495, "Configure &Screensaver")});
  form.show();
  const QImage shot = form.window()->grab().toImage();
  for (const char* name : {"Label1", "Command1"}) {
    const QRect place = form.controlWidget(QString::fromLatin1(name))->geometry().adjusted(3, 3, -3, -3);
    const Colours colours = coloursIn(shot, place);
    EXPECT_EQ(QColor(colours.common), QColor(192, 192, 192)) << name << ": the face";
    EXPECT_LT(qGray(colours.darkest), 40) << name << ": the text";
  }
  EXPECT_EQ(form.window()->palette().color(QPalette::Base), QColor(Qt::white)) << "text boxes are white";
}

TEST_F(ClassicLookTest, AMenuDropsDownInTheWindowsFont) {
  auto file = control("File", ControlKind::Menu, 0, 0, 0, 0, "&File");
  auto exit = control("Exit", ControlKind::Menu, 0, 0, 0, 0, "&Exit");
  exit.parent = QStringLiteral("File");
  TestForm form({file, exit});
  form.show();
  EXPECT_EQ(form.menuItem(QStringLiteral("File"))->menu()->font(), form.window()->font());
  EXPECT_EQ(platform::dialogFont(), form.window()->font()) << "the dialogs' font, which message boxes take";
}

}  // namespace
