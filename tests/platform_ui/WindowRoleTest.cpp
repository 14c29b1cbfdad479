// SPDX-License-Identifier: GPL-3.0-or-later
// The window base and the desktop: the role a window is adopted with, the
// title strip of a run-time window without a frame, the desktop of several
// monitors that a maximized window covers, and the screen of the twips.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>

#include "platform/FakeServices.h"
#include "platform/window/Twips.h"
#include "tests/platform_ui/TestForm.h"

namespace {

using platform::ControlKind;
using platform::WindowRole;
using uitest::control;
using uitest::TestForm;

class WindowRoleTest : public ::testing::Test {
 protected:
  platform::Fakes& fakes = platform::installFakes();
};

platform::FormDesign dialog(const QString& caption) {
  platform::FormDesign design = uitest::sized(3840, 1710);
  design.caption = caption;
  design.role = WindowRole::Dialog;
  return design;
}

TEST_F(WindowRoleTest, RunTimeWindowsAreAdoptedWithoutAFrameAndManagedOnesAreLeftToTheWindowManager) {
  TestForm managed({}, uitest::sized(), QStringLiteral("Config"));
  managed.load();
  TestForm menu({}, dialog(QString()), QStringLiteral("Feature"));
  menu.load();
  EXPECT_EQ(fakes.windows->roles.at(QStringLiteral("Feature")), WindowRole::Dialog);
  EXPECT_TRUE(menu.window()->windowFlags().testFlag(Qt::FramelessWindowHint));
  EXPECT_EQ(fakes.windows->roles.count(QStringLiteral("Config")) ? fakes.windows->roles.at(QStringLiteral("Config"))
                                                                  : WindowRole::Managed,
            WindowRole::Managed);
  EXPECT_FALSE(managed.window()->windowFlags().testFlag(Qt::FramelessWindowHint));

  menu.show();
  menu.show();
  EXPECT_EQ(std::count(fakes.windows->activated.begin(), fakes.windows->activated.end(), QStringLiteral("Feature")), 2)
      << "showing a run-time window brings it to the front, shown already or not";
}

TEST_F(WindowRoleTest, ACaptionedRunTimeWindowShowsItsCaptionInAStripAboveItsClientArea) {
  auto panel = control("Panel3D1", ControlKind::Panel, 360, 600, 3135, 495);
  auto text = control("Text1", ControlKind::TextBox, 120, 120, 2895, 285);
  text.parent = QStringLiteral("Panel3D1");
  TestForm form({control("Command1", ControlKind::Button, 2640, 1200, 735, 375, "&OK"), panel, text},
                dialog(QStringLiteral("Password")));
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(form.window()));

  QWidget* window = form.window();
  const int strip = window->height() - platform::twipsToPixelsY(1710);
  EXPECT_GT(strip, 10) << "no room for the caption";
  EXPECT_EQ(form.height(), 1710) << "the client area keeps the design's size";
  EXPECT_EQ(form.controlTop(QStringLiteral("Command1")), 1200);
  const auto inWindow = [&](const char* name) {
    return form.controlWidget(QString::fromLatin1(name))->mapTo(window, QPoint()).y();
  };
  EXPECT_EQ(inWindow("Command1"), strip + platform::twipsToPixelsY(1200));
  EXPECT_EQ(inWindow("Text1"), strip + platform::twipsToPixelsY(600 + 120));
  EXPECT_EQ(window->windowTitle(), QStringLiteral("Password")) << "the window keeps its name";

  const QImage image = window->grab().toImage();
  EXPECT_EQ(image.pixelColor(3, strip / 2), QColor(0, 0, 128));
  int captionPixels = 0;
  for (int x = 0; x < image.width(); ++x) captionPixels += image.pixelColor(x, strip / 2) == QColor(Qt::white);
  EXPECT_GT(captionPixels, 0) << "no caption in the strip";
  EXPECT_EQ(image.pixelColor(image.width() / 2, image.height() - 1), QColor(Qt::black)) << "no border";

  QTest::mousePress(window, Qt::LeftButton, {}, QPoint(platform::twipsToPixelsX(300), strip + platform::twipsToPixelsY(150)));
  ASSERT_EQ(form.downs.size(), 1u);
  EXPECT_EQ(form.downs.front(), QPoint(300, 150)) << "mouse positions are the client area's";
}

TEST_F(WindowRoleTest, UncaptionedOrManagedWindowsHaveNoStrip) {
  const struct {
    const char* what;
    platform::FormDesign design;
  } cases[] = {
      {"run-time, no caption", dialog(QString())},
      {"managed, with a caption", [] {
         platform::FormDesign design = uitest::sized(3840, 1710);
         design.caption = QStringLiteral("Glimmerby");
         return design;
       }()},
  };
  for (const auto& c : cases) {
    TestForm form({control("Command1", ControlKind::Button, 120, 120, 735, 375, "&OK")}, c.design);
    EXPECT_EQ(form.window()->height(), platform::twipsToPixelsY(1710)) << c.what;
    EXPECT_EQ(form.controlWidget(QStringLiteral("Command1"))->mapTo(form.window(), QPoint()).y(),
              platform::twipsToPixelsY(120))
        << c.what;
  }
}

TEST_F(WindowRoleTest, AMaximizedWindowCoversEveryMonitorAndFollowsTheirChanges) {
  fakes.monitors->set(QRect(0, 0, 1600, 600), QRect(0, 0, 800, 600));
  platform::FormDesign design;
  design.border = platform::Border::None;
  design.maximized = true;
  design.role = WindowRole::Backdrop;
  TestForm form({}, design);
  form.show();
  EXPECT_EQ(form.window()->geometry(), QRect(0, 0, 1600, 600));
  EXPECT_EQ(form.width(), platform::pixelsToTwipsX(1600));

  fakes.monitors->set(QRect(-1024, 0, 2624, 768), QRect(0, 0, 800, 600));
  EXPECT_EQ(form.window()->geometry(), QRect(-1024, 0, 2624, 768));
  EXPECT_EQ(form.left(), platform::pixelsToTwipsX(-1024));
  EXPECT_EQ(form.height(), platform::pixelsToTwipsY(768));

  int changes = 0;
  form.onConnect = [&] { form.onDesktopChange([&] { ++changes; }); };
  form.unload();
  form.load();
  fakes.monitors->set(QRect(0, 0, 800, 600), QRect(0, 0, 800, 600));
  EXPECT_EQ(changes, 1);
  form.unload();
  fakes.monitors->set(QRect(0, 0, 1600, 600), QRect(0, 0, 800, 600));
  EXPECT_EQ(changes, 1) << "the handler went with the controls";
}

TEST_F(WindowRoleTest, TheScreenOfTheTwipsIsThePrimaryMonitorAndTheDesktopHoldsThemAll) {
  fakes.monitors->set(QRect(0, 0, 1824, 768), QRect(800, 0, 1024, 768));
  EXPECT_EQ(platform::screenTwips(), QRect(12000, 0, 15360, 11520));
  EXPECT_EQ(platform::screenWidthTwips(), 15360);
  EXPECT_EQ(platform::screenHeightTwips(), 11520);
  EXPECT_EQ(platform::desktopTwips(), QRect(0, 0, 27360, 11520));
}

}  // namespace
