// SPDX-License-Identifier: GPL-3.0-or-later
// Runs guarded by a password: the mouse or a key opens the menu, Quit asks
// for the password, a wrong one is refused and the saver keeps running, the
// right one ends it. Meanwhile the input lock holds: another program's window
// gets none of the keys and clicks sent to it, and the saver started
// underneath, which cannot see the input any more, is ended by the run.
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <optional>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/OtherClient.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {
namespace {

// The blank screen and the strip.
constexpr int kWindowsOfArmedRun = 2;
const QString kWitnessName = QStringLiteral("glimmerby-e2e-witness");
const QRect kWitnessPlace(700, 520, 240, 160);

// Real input, as a passer-by gives it: XTEST events to whichever window has
// the focus or the pointer. (xdotool's --window sends synthetic events, which
// go to the window whatever grabs are held, so no lock could stop them.)
bool focusAndType(const QString& windowId, const QString& text) {
  return xdotool({QStringLiteral("windowfocus"), windowId}) &&
         xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
}

bool focusAndPress(const QString& windowId, const QString& key) {
  return xdotool({QStringLiteral("windowfocus"), windowId}) && xdotool({QStringLiteral("key"), key});
}

std::optional<QString> onlyWindowNamed(const QString& name, int timeoutMs) {
  QStringList found;
  if (!pollUntil([&] { return !(found = windowsNamed(name)).isEmpty(); }, timeoutMs)) return {};
  return found.first();
}

// An ordinary X client that prints every event it receives.
class Witness {
 public:
  bool start() {
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.start(QStringLiteral("stdbuf"),
                   {QStringLiteral("-oL"), QStringLiteral("xev"), QStringLiteral("-name"), kWitnessName,
                    QStringLiteral("-geometry"),
                    QStringLiteral("%1x%2+%3+%4")
                        .arg(kWitnessPlace.width())
                        .arg(kWitnessPlace.height())
                        .arg(kWitnessPlace.x())
                        .arg(kWitnessPlace.y())});
    if (!process_.waitForStarted()) return false;
    const std::optional<QString> id = onlyWindowNamed(kWitnessName, 10000);
    if (!id) return false;
    id_ = *id;
    return xdotool({QStringLiteral("windowraise"), id_});
  }
  ~Witness() {
    process_.kill();
    process_.waitForFinished();
  }

  const QString& id() const { return id_; }
  QPoint centre() const { return kWitnessPlace.center(); }
  // The input events received so far, by name ("KeyPress", "ButtonPress").
  QStringList inputEvents() {
    output_ += QString::fromLocal8Bit(process_.readAllStandardOutput());
    static const QRegularExpression input(
        QStringLiteral("^(KeyPress|KeyRelease|ButtonPress|ButtonRelease|MotionNotify) event"),
        QRegularExpression::MultilineOption);
    QStringList names;
    for (auto it = input.globalMatch(output_); it.hasNext();) names.append(it.next().captured(1));
    return names;
  }

 private:
  QProcess process_;
  QString id_;
  QString output_;
};

// The notice that the screen is not locked: a white box with dark text at
// (240, 900) twips on the screen. Neither the blank screen nor the stars are
// white over such an area.
const QRect kNoticePx(240 / kTwipsPerPixel, 900 / kTwipsPerPixel, 300, 33);

bool lockNoticeShown() {
  const QImage screen = grabScreen();
  const QRect inside = kNoticePx.adjusted(2, 2, -2, -2);
  const int all = inside.width() * inside.height();
  const int text = all - litPixels(screen, inside);
  return pixelsOf(screen, inside, qRgb(255, 255, 255)) > all / 2 && text > all / 50;
}

class PasswordRun : public SaverRun {
 protected:
  void Guarded(const QString& storedPassword, const QString& saver) {
    drive.setParams({{QStringLiteral("UsePassword"), -1},
                     {QStringLiteral("Password"), storedPassword},
                     {QStringLiteral("TakeMessages"), 0},
                     {QStringLiteral("QuipType"), 0},
                     {QStringLiteral("StaticText"), QStringLiteral("Back in five minutes")},
                     {QStringLiteral("PersonalMsg"), 0},
                     {QStringLiteral("Position"), 1},
                     {QStringLiteral("ComboSelect"), saver}});
  }

  // Waits for the strip: the start-up sequence is over and the input armed.
  testing::AssertionResult Armed(QProcess& saver) {
    if (!pollUntil([&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; }, 15000))
      return testing::AssertionFailure() << "the strip never came up";
    return testing::AssertionSuccess();
  }

  // A wrong password is refused with "Oops!" and the run goes on; the right
  // one ends it.
  void WrongThenRightPassword(QProcess& saver, const QString& dialog, const QString& right) {
    ASSERT_TRUE(focusAndType(dialog, QStringLiteral("not the password")));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    const std::optional<QString> oops = onlyWindowNamed(QStringLiteral("Oops!"), 10000);
    ASSERT_TRUE(oops) << "no window titled \"Oops!\"";
    ASSERT_TRUE(pressReturnIn(*oops));
    ASSERT_TRUE(pollUntil([] { return windowsNamed(QStringLiteral("Oops!")).isEmpty(); }, 5000));
    EXPECT_FALSE(saver.waitForFinished(1000)) << "a wrong password ended the run";
    ASSERT_EQ(saver.state(), QProcess::Running);
    ASSERT_FALSE(windowsNamed(QStringLiteral("Password")).isEmpty()) << "the password dialog went away";

    // Once the wait after a wrong password is over.
    pause(static_cast<int>(glim::WaitAfter(1).count()));
    ASSERT_TRUE(focusAndType(dialog, right));
    ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    EXPECT_TRUE(endsWithCodeZero(saver, 10000));
  }
};

TEST_F(PasswordRun, TheMouseOpensTheMenuQuitAsksForTheHashedPasswordAndNoOtherWindowGetsInput) {
  Guarded(glim::HashPassword(QStringLiteral("open sesame")), QStringLiteral("STARS.SCR"));
  QProcess& saver = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(Armed(saver));
  ASSERT_TRUE(pollUntil([&] { return !programsFromDrive().isEmpty(); }, 5000)) << "the sample saver did not start";

  Witness witness;
  ASSERT_TRUE(witness.start()) << "xev did not come up";
  // The pointer moves onto the other window and clicks it, then a key goes to
  // it: the run takes them all, and the first movement opens the menu.
  ASSERT_TRUE(clickAt(witness.centre()));
  ASSERT_TRUE(focusAndPress(witness.id(), QStringLiteral("a")));
  ASSERT_TRUE(focusAndPress(witness.id(), QStringLiteral("alt+Tab")));
  pause(500);
  EXPECT_TRUE(witness.inputEvents().isEmpty())
      << "another program's window received: " << witness.inputEvents().join(QStringLiteral(", ")).toStdString();
  const std::optional<QRect> menu = menuOf(saver.processId(), 10000);
  ASSERT_TRUE(menu) << "the mouse did not open the menu";
  EXPECT_TRUE(pollUntil([&] { return programsFromDrive().isEmpty(); }, 5000))
      << "the sample saver, which sees no input under the lock, was not ended";

  // "&Quit Glimmerby", the menu's first button, clicked: the program's own
  // windows keep working under the lock.
  ASSERT_TRUE(clickAt(menu->topLeft() + kQuitButtonPx));
  const std::optional<QString> dialog = onlyWindowNamed(QStringLiteral("Password"), 10000);
  ASSERT_TRUE(dialog) << "Quit did not ask for the password";
  WrongThenRightPassword(saver, *dialog, QStringLiteral("open sesame"));
  EXPECT_TRUE(witness.inputEvents().isEmpty())
      << "another program's window received: " << witness.inputEvents().join(QStringLiteral(", ")).toStdString();

  // Once the run is over the same input reaches the window again.
  ASSERT_TRUE(clickAt(witness.centre()));
  ASSERT_TRUE(focusAndPress(witness.id(), QStringLiteral("a")));
  EXPECT_TRUE(pollUntil([&] { return witness.inputEvents().contains(QStringLiteral("ButtonPress")); }, 5000));
  EXPECT_TRUE(witness.inputEvents().contains(QStringLiteral("KeyPress")));
}

TEST_F(PasswordRun, AKeyOpensTheMenuWhoseQuitTakesTheOneQueuedEnterAndAPlainTextPasswordEndsTheRun) {
  Guarded(QStringLiteral("plain secret"), QStringLiteral("NOSUCH.SCR"));
  QProcess& saver = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(Armed(saver));

  ASSERT_TRUE(xdotool({QStringLiteral("key"), QStringLiteral("x")}));
  const std::optional<QString> dialog = onlyWindowNamed(QStringLiteral("Password"), 10000);
  ASSERT_TRUE(dialog) << "the key's Enter did not reach Quit";
  pause(1500);
  EXPECT_TRUE(windowsNamed(QStringLiteral("Oops!")).isEmpty()) << "a second Enter reached the password dialog";
  WrongThenRightPassword(saver, *dialog, QStringLiteral("plain secret"));
}

// Another program holds the keyboard from before the start: the notice says
// so above everything, the sample saver started underneath included, until
// the lock is had.
TEST_F(PasswordRun, WhileAnotherProgramHoldsTheKeyboardTheNoticeStaysAboveTheSaverUnderneathUntilTheLockIsHad) {
  Guarded(QStringLiteral("secret"), QStringLiteral("STARS.SCR"));
  OtherClient holder;
  ASSERT_TRUE(holder.grabKeyboard()) << "the keyboard could not be held";
  QProcess& saver = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil(lockNoticeShown, 5000)) << "no notice that the screen is not locked";
  QImage screen;
  ASSERT_TRUE(pollUntil([&] { return stripOverStars(screen = grabScreen()); }, 15000))
      << "no strip text over the stars";
  pause(1000);
  screen = grabScreen();
  screen.save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-lock-notice.png"));
  EXPECT_TRUE(lockNoticeShown()) << "the saver underneath covers the notice";
  EXPECT_GE(specksOutside(screen, Band{kNoticePx.top(), kNoticePx.height()}), 15) << "the stars are not up";

  holder.letGo();
  EXPECT_TRUE(pollUntil([] { return !lockNoticeShown(); }, 3000)) << "the notice stayed once the lock was had";
  OtherClient other;
  EXPECT_FALSE(other.grabKeyboard()) << "the run did not take the keyboard once it was free";
  EXPECT_EQ(saver.state(), QProcess::Running);
}

}  // namespace
}  // namespace e2e
