// SPDX-License-Identifier: GPL-3.0-or-later
// Another program's ordinary window and the guarded run. One that comes up
// while the run is up lies below the blank screen from the first look on, and
// stays there, the password box up or not. One that had the focus before the
// run has it back once the password ends the run: the keys typed next reach
// it, and a window manager draws it as the active window again. On a bare X
// server and under openbox with a tint2 panel.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <optional>

#include "main/Password.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

enum class Desktop { Bare, WindowManager };

std::string desktopName(const testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::Bare ? "BareServer" : "OpenboxAndTint2";
}

constexpr int kWindowsOfArmedRun = 2;
const QString kPassword = QStringLiteral("open sesame");
// Away from the strip in the centre and from the password box.
const QRect kWindowPlace(120, 100, 360, 180);
// Each look at the screen this long after the last.
constexpr int kLookEveryMs = 100;

class LateWindowRun : public SaverRun, public testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    if (GetParam() == Desktop::WindowManager) {
      ASSERT_TRUE(session_.start()) << qPrintable(session_.error());
    }
    drive.setParams({{QStringLiteral("UsePassword"), -1},
                     {QStringLiteral("Password"), glim::HashPassword(kPassword)},
                     {QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("QuipType"), 0},
                     {QStringLiteral("StaticText"), QStringLiteral("Back in five minutes")},
                     {QStringLiteral("Position"), 1},
                     {QStringLiteral("ComboSelect"), QStringLiteral("STARS.SCR")}});
  }

  QString OutputFile(const char* what) const {
    return QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-late-window-%1-%2.png")
        .arg(QLatin1String(what), GetParam() == Desktop::Bare ? QStringLiteral("bare") : QStringLiteral("openbox"));
  }

  QProcess& StartArmedRun() {
    QProcess& saver = startSaver({QStringLiteral("/s")});
    EXPECT_TRUE(pollUntil([&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; }, 15000))
        << "the strip never came up";
    return saver;
  }

  // Looks at the screen for ms: the number of looks that showed the window,
  // the worst of them saved.
  int LooksShowingTheWindow(int ms, const char* what) {
    int showing = 0;
    for (int looked = 0; looked < ms; looked += kLookEveryMs) {
      const QImage screen = grabScreen();
      if (desktopWindowPixels(screen) > 0 && showing++ == 0) screen.save(OutputFile(what));
      pause(kLookEveryMs);
    }
    return showing;
  }

  // A key asks for the password, as a passer-by's does.
  static std::optional<QString> PasswordBox() {
    if (!xdotool({QStringLiteral("key"), QStringLiteral("x")})) return {};
    QStringList found;
    if (!pollUntil([&] { return !(found = windowsNamed(QStringLiteral("Password"))).isEmpty(); }, 10000)) return {};
    return found.first();
  }

  // The password typed as real keys into whatever has the focus: the box.
  static bool TypePassword() {
    return typeText(kPassword) && xdotool({QStringLiteral("key"), QStringLiteral("Return")});
  }

  WindowManagerSession session_;
};

// The first window comes up while the sample saver runs underneath, which
// stays above the blank screen; the second once a key has ended the saver,
// when X may give it the very id that the saver's window had.
TEST_P(LateWindowRun, AWindowThatComesUpDuringTheRunStaysBelowTheBlankScreenAndTheSaverUnderneathAboveIt) {
  QProcess& saver = StartArmedRun();
  ASSERT_TRUE(pollUntil([] { return stripOverStars(grabScreen()); }, 15000)) << "no strip text over the stars";
  {
    DesktopWindow window;
    ASSERT_TRUE(window.map(kWindowPlace)) << "the window did not come up";
    EXPECT_EQ(LooksShowingTheWindow(6500, "over-stars"), 0) << "the window came up above the run";
    EXPECT_TRUE(stripOverStars(grabScreen())) << "the saver underneath went below the blank screen";
  }

  ASSERT_TRUE(PasswordBox()) << "no password box";
  ASSERT_TRUE(pollUntil([this] { return programsFromDrive().isEmpty(); }, 5000)) << "the sample saver still runs";
  DesktopWindow window;
  ASSERT_TRUE(window.map(kWindowPlace)) << "the window did not come up";
  EXPECT_EQ(LooksShowingTheWindow(6500, "password"), 0) << "the window came up above the password box's run";

  ASSERT_TRUE(TypePassword());
  ASSERT_TRUE(endsWithCodeZero(saver, 10000));
  EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > kWindowPlace.width() * kWindowPlace.height() / 2; },
                        5000))
      << "the window is not there once the run is over";
}

// A window manager draws the title bar of the active window in another colour
// than of the others.
TEST_P(LateWindowRun, TheWindowThatHadTheFocusHasItBackOnceThePasswordEndsTheRun) {
  DesktopWindow window;
  ASSERT_TRUE(window.show(kWindowPlace));
  ASSERT_TRUE(window.focus());
  ASSERT_TRUE(typeText(QStringLiteral("ab")));
  ASSERT_TRUE(pollUntil([&] { return window.keysReceived() >= 2; }, 3000)) << "the window takes no keys";
  const QRect titleBar(kWindowPlace.left(), kWindowPlace.top() - 12, kWindowPlace.width(), 6);
  const QImage focused = grabScreen();

  QProcess& saver = StartArmedRun();
  ASSERT_TRUE(pollUntil([] { return stripOverStars(grabScreen()); }, 15000)) << "no strip text over the stars";
  ASSERT_TRUE(PasswordBox()) << "no password box";
  ASSERT_TRUE(TypePassword());
  ASSERT_TRUE(endsWithCodeZero(saver, 10000));
  const int keysBefore = window.keysReceived();
  ASSERT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 0; }, 5000)) << "the desktop is not back";

  ASSERT_TRUE(typeText(QStringLiteral("cd")));
  EXPECT_TRUE(pollUntil([&] { return window.keysReceived() >= keysBefore + 2; }, 3000))
      << "keys typed after the run went elsewhere";
  const QImage after = grabScreen();
  after.save(OutputFile("focus-back"));
  if (GetParam() == Desktop::WindowManager) {
    EXPECT_GT(shownThrough(focused, after, titleBar), 0.95) << "the title bar is not drawn as the active one's";
  }
}

INSTANTIATE_TEST_SUITE_P(RunOn, LateWindowRun, testing::Values(Desktop::Bare, Desktop::WindowManager), desktopName);

}  // namespace
}  // namespace e2e
