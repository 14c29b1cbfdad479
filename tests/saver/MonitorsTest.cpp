// SPDX-License-Identifier: GPL-3.0-or-later
// The run on a desktop of two monitors, the primary one on the right: the
// blank screen and the strip cover both and follow a change, the menu, the
// password dialog, the message windows and a centred window stand on the
// primary one.
#include "main/Plumbing.h"
#include "main/Shared.h"
#include "platform/window/Twips.h"
#include "tests/support/WindowFixture.h"

namespace {

using glim::run;
using glim::settings;

// 800 x 600 on the left, the primary 1024 x 768 on its right; in twips the
// primary starts at 12000 and is 15360 x 11520.
const QRect kDesktop(0, 0, 1824, 768);
const QRect kPrimary(800, 0, 1024, 768);
constexpr int kPrimaryLeft = 12000, kPrimaryWidth = 15360, kPrimaryHeight = 11520;

class MonitorsTest : public fixture::WindowTest {
 protected:
  MonitorsTest() {
    UseDrive();
    fakes.monitors->set(kDesktop, kPrimary);
    settings.TakeMessages = glim::True;
  }
};

TEST_F(MonitorsTest, TheBlankScreenAndTheStripCoverBothMonitorsAndFollowAChange) {
  windows.blankForm.load();
  EXPECT_EQ(windows.blankForm.window()->geometry(), kDesktop);
  EXPECT_EQ(fakes.windows->roles[QStringLiteral("BlankForm")], platform::WindowRole::Backdrop);
  const struct {
    qint16 position;
    int top;
  } cases[] = {{0, 100}, {1, kPrimaryHeight / 2 - 300}, {2, kPrimaryHeight - 700}};
  for (const auto& c : cases) {
    settings.Position = c.position;
    windows.banner.LayoutBanner();
    EXPECT_EQ(windows.banner.left(), 0) << c.position;
    EXPECT_EQ(windows.banner.width(), platform::pixelsToTwipsX(1824)) << c.position;
    EXPECT_EQ(windows.banner.top(), c.top) << c.position;
  }
  EXPECT_EQ(fakes.windows->roles[QStringLiteral("Banner")], platform::WindowRole::Strip);

  // A third monitor comes in on the left.
  fakes.monitors->set(QRect(-640, 0, 2464, 768), kPrimary);
  EXPECT_EQ(windows.blankForm.window()->geometry(), QRect(-640, 0, 2464, 768));
  EXPECT_EQ(windows.banner.window()->geometry().left(), -640);
  EXPECT_EQ(windows.banner.window()->width(), 2464);
  EXPECT_EQ(windows.banner.top(), kPrimaryHeight - 700);
}

TEST_F(MonitorsTest, TheDialogsStandOnThePrimaryMonitor) {
  windows.blankForm.load();
  run.InputArmed = glim::True;
  const struct {
    const char* window;
    int left, top;
  } cases[] = {
      {"Feature", kPrimaryLeft + kPrimaryWidth / 2 - 2790 / 2, kPrimaryHeight / 4 - 2235 / 2},
      {"Pass", kPrimaryLeft + kPrimaryWidth / 2 - 3840 / 2, kPrimaryHeight / 2 - 1710 / 2},
      {"Messager", kPrimaryLeft + (kPrimaryWidth - 6060) / 2, kPrimaryHeight / 8},
      {"Reader", kPrimaryLeft + (kPrimaryWidth - 6135) / 2, kPrimaryHeight / 8},
  };
  for (const auto& c : cases) {
    platform::Form& window = Window(c.window);
    window.load();
    EXPECT_EQ(window.left(), c.left) << c.window;
    EXPECT_EQ(window.top(), c.top) << c.window;
    EXPECT_EQ(fakes.windows->roles[window.name()], platform::WindowRole::Dialog) << c.window;
    window.unload();
  }

  platform::Form& any = Window("Pass");
  any.load();
  glim::CenterForm(any);
  EXPECT_EQ(any.left(), kPrimaryLeft + (kPrimaryWidth - 3840) / 2);
  EXPECT_EQ(any.top(), (kPrimaryHeight - 1710) / 2);
}

}  // namespace
