// SPDX-License-Identifier: GPL-3.0-or-later
// The lock takes nothing from the clipboard or the primary selection: the
// password that the owner copied before leaving, pasted into the password
// dialog by Ctrl+V, Shift+Insert or the middle button, is an empty entry that
// is refused, and the screen stays covered; "Leave a Message" takes none of it
// either. The refusal makes the next try wait, and the right password typed
// once the wait is over ends the run. On a bare X server and under openbox
// with a tint2 panel.
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QImage>
#include <QProcess>
#include <QRect>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"
#include "tests/e2e/ScreenCheck.h"
#include "tests/e2e/WindowManagerSession.h"

namespace e2e {
namespace {

enum class Desktop { Bare, WindowManager };

std::string desktopName(const testing::TestParamInfo<Desktop>& info) {
  return info.param == Desktop::Bare ? "BareServer" : "OpenboxAndTint2";
}

const QString kSecret = QStringLiteral("open sesame");
constexpr int kWindowsOfArmedRun = 2;
// The middle of the menu's "&Leave a Message" (120, 1200, 2535, 375 in twips).
const QPoint kLeaveMessagePx((120 + 2535 / 2) / kTwipsPerPixel, (1200 + 375 / 2) / kTwipsPerPixel);
// The entry boxes, from the bottom left of their windows' client areas: the
// password dialog's Text1 (480, 720 in a window 1710 twips high) and the
// message window's MsgText (360, 1080, 5415 x 2895 in one 5280 high).
const QPoint kPasswordBoxFromBottomLeftPx(600 / kTwipsPerPixel, -(1710 - 860) / kTwipsPerPixel);
const QPoint kMessageBoxFromBottomLeftPx(1500 / kTwipsPerPixel, -(5280 - 2000) / kTwipsPerPixel);

bool pressKey(const QString& key) { return xdotool({QStringLiteral("key"), key}); }

bool middleClickAt(QPoint at) {
  return movePointer(at.x(), at.y()) && xdotool({QStringLiteral("click"), QStringLiteral("2")});
}

std::optional<QRect> placeOf(const QString& windowName, int timeoutMs) {
  QStringList found;
  if (!pollUntil([&] { return !(found = windowsNamed(windowName)).isEmpty(); }, timeoutMs)) return {};
  return geometryOf(found.first());
}

// Text that another program holds as the clipboard and as the primary
// selection, for as long as the object lives.
class CopiedText {
 public:
  bool copy(const QString& text) {
    for (const char* selection : {"clipboard", "primary"}) {
      auto holder = std::make_unique<QProcess>();
      holder->start(QStringLiteral("xclip"), {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                                              QString::fromLatin1(selection), QStringLiteral("-i")});
      if (!holder->waitForStarted()) return false;
      holder->write(text.toUtf8());
      holder->closeWriteChannel();
      holders_.push_back(std::move(holder));
      if (!pollUntil([&] { return held(selection) == text; }, 5000)) return false;
    }
    return true;
  }
  ~CopiedText() {
    for (auto& holder : holders_) {
      holder->kill();
      holder->waitForFinished();
    }
  }

 private:
  static QString held(const char* selection) {
    QProcess reader;
    reader.start(QStringLiteral("xclip"),
                 {QStringLiteral("-o"), QStringLiteral("-selection"), QString::fromLatin1(selection)});
    reader.waitForFinished(3000);
    return QString::fromUtf8(reader.readAllStandardOutput());
  }

  std::vector<std::unique_ptr<QProcess>> holders_;
};

int storedMessages(const QString& databaseFile) {
  SQLite::Database db(databaseFile.toStdString(), SQLite::OPEN_READONLY);
  SQLite::Statement count(db, "SELECT count(*) FROM Messages");
  count.executeStep();
  return count.getColumn(0).getInt();
}

class PasteRun : public SaverRun, public testing::WithParamInterface<Desktop> {
 protected:
  void SetUp() override {
    SaverRun::SetUp();
    if (GetParam() == Desktop::WindowManager) {
      ASSERT_TRUE(session_.start()) << qPrintable(session_.error());
    }
    ASSERT_TRUE(window_.show(QRect(300, 250, 400, 260))) << "the desktop's window did not come up";
    desktop_ = grabScreen();
    ASSERT_TRUE(copied_.copy(kSecret)) << "the clipboard and the selection could not be set";
  }

  QProcess& StartArmed(bool guarded) {
    drive.setParams({{QStringLiteral("UsePassword"), guarded ? -1 : 0},
                     {QStringLiteral("Password"), glim::HashPassword(kSecret)},
                     {QStringLiteral("TakeMessages"), -1},
                     {QStringLiteral("QuipType"), 0},
                     {QStringLiteral("StaticText"), QStringLiteral("Back in five minutes")},
                     {QStringLiteral("PersonalMsg"), 0},
                     {QStringLiteral("Position"), 1},
                     {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
    QProcess& saver = startSaver({QStringLiteral("/s")});
    EXPECT_TRUE(pollUntil([&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; }, 15000))
        << "the strip never came up";
    return saver;
  }

  // Every way of pasting, one after the other, into the box at that place
  // that has the focus.
  void PasteEveryWay(QPoint box) {
    ASSERT_TRUE(pressKey(QStringLiteral("ctrl+v")));
    ASSERT_TRUE(pressKey(QStringLiteral("shift+Insert")));
    ASSERT_TRUE(middleClickAt(box));
  }

  // Saves the screen as e2e-paste-<shot>-<desktop>.png.
  void ExpectDesktopHidden(const char* when, const char* shot) {
    const QImage screen = grabScreen();
    screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-paste-%1-%2.png")
                    .arg(QLatin1String(shot),
                         GetParam() == Desktop::Bare ? QStringLiteral("bare") : QStringLiteral("openbox")));
    EXPECT_EQ(desktopWindowPixels(screen), 0) << "the desktop's window shows " << when;
    if (GetParam() == Desktop::WindowManager) {
      EXPECT_LT(shownThrough(desktop_, screen, session_.panel()), 0.05) << "the panel shows " << when;
    }
  }

  WindowManagerSession session_;
  DesktopWindow window_;
  QImage desktop_;
  CopiedText copied_;
};

// Each way alone, so that a paste that worked would be the password.
TEST_P(PasteRun, ThePastedPasswordIsRefusedTheScreenStaysCoveredAndTheTypedOneOpensAfterTheWait) {
  QProcess& saver = StartArmed(true);
  ASSERT_TRUE(pressKey(QStringLiteral("x")));
  const std::optional<QRect> dialog = placeOf(QStringLiteral("Password"), 5000);
  ASSERT_TRUE(dialog) << "one key did not ask for the password";
  const QPoint box = dialog->bottomLeft() + kPasswordBoxFromBottomLeftPx;
  const std::function<bool()> ways[] = {
      [] { return pressKey(QStringLiteral("ctrl+v")); },
      [] { return pressKey(QStringLiteral("shift+Insert")); },
      [&] { return middleClickAt(box); },
  };
  int refused = 0;
  for (const auto& paste : ways) {
    ASSERT_TRUE(paste());
    ASSERT_TRUE(pressKey(QStringLiteral("Return")));
    ASSERT_TRUE(placeOf(QStringLiteral("Oops!"), 5000)) << "pasted entry " << refused << " was not refused";
    ASSERT_TRUE(pressKey(QStringLiteral("Return")));
    ASSERT_TRUE(pollUntil([] { return windowsNamed(QStringLiteral("Oops!")).isEmpty(); }, 5000));
    EXPECT_EQ(saver.state(), QProcess::Running) << "pasted entry " << refused << " ended the run";
    if (refused++ == 0) ExpectDesktopHidden("after the paste", "password");
    if (refused < static_cast<int>(std::size(ways))) pause(static_cast<int>(glim::WaitAfter(refused).count()));
  }

  // Typed at once after the last refusal, during its wait, the right password
  // is not taken; typed once the wait is over, it ends the run.
  ASSERT_TRUE(typeText(kSecret));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  EXPECT_FALSE(saver.waitForFinished(500)) << "the wait after a wrong password let the next one in";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-paste-wait-%1.png")
                        .arg(GetParam() == Desktop::Bare ? QStringLiteral("bare") : QStringLiteral("openbox")));
  pause(static_cast<int>(glim::WaitAfter(refused).count()));
  ASSERT_TRUE(typeText(kSecret));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  EXPECT_TRUE(endsWithCodeZero(saver, 10000));
}

TEST_P(PasteRun, LeaveAMessageTakesNothingOfTheClipboardOrTheSelection) {
  QProcess& saver = StartArmed(false);
  ASSERT_TRUE(nudgePointer());
  const std::optional<QRect> menu = menuOf(saver.processId(), 10000);
  ASSERT_TRUE(menu) << "the mouse did not open the menu";
  ASSERT_TRUE(clickAt(menu->topLeft() + kLeaveMessagePx));
  const std::optional<QRect> messager = placeOf(QStringLiteral("Leave a Message"), 10000);
  ASSERT_TRUE(messager) << "\"&Leave a Message\" did not open the message window";

  // The name typed, the message pasted: with no message text nothing is
  // stored.
  ASSERT_TRUE(typeText(QStringLiteral("Passer-by")));
  ASSERT_TRUE(pressKey(QStringLiteral("Tab")));
  PasteEveryWay(messager->bottomLeft() + kMessageBoxFromBottomLeftPx);
  pause(500);
  ExpectDesktopHidden("in the message window", "message");
  ASSERT_TRUE(pressKey(QStringLiteral("Tab")));
  ASSERT_TRUE(pressKey(QStringLiteral("Tab")));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  ASSERT_TRUE(pollUntil([] { return windowsNamed(QStringLiteral("Leave a Message")).isEmpty(); }, 5000))
      << "OK did not close the message window";
  EXPECT_EQ(storedMessages(drive.databaseFile()), 0) << "the clipboard or the selection went into a message";
  EXPECT_EQ(saver.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(RunOn, PasteRun, testing::Values(Desktop::Bare, Desktop::WindowManager), desktopName);

}  // namespace
}  // namespace e2e
