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
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"
#include "tests/e2e/SaverWindows.h"

namespace e2e {
namespace {

// The blank screen and the strip.
constexpr int kWindowsOfArmedRun = 2;
// The middle of the menu's "&Quit Glimmerby" (120, 120, 2535, 375 in twips).
const QPoint kQuitButtonPx((120 + 2535 / 2) / kTwipsPerPixel, (120 + 375 / 2) / kTwipsPerPixel);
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

// The blank screen's notice that it is not locked: dark text on white, at
// (240, 900) twips. The blank screen is never white.
bool lockNoticeShown() {
  const QImage screen = grabScreen();
  int white = 0;
  for (int y = 900 / kTwipsPerPixel; y < 900 / kTwipsPerPixel + 20; ++y) {
    for (int x = 240 / kTwipsPerPixel; x < 400; ++x) white += screen.pixel(x, y) == qRgb(255, 255, 255);
  }
  return white > 500;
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

TEST_F(PasswordRun, WhileAnotherProgramHoldsTheInputTheScreenSaysItIsNotLockedUntilTheLockIsHad) {
  Guarded(QStringLiteral("secret"), QStringLiteral("NOSUCH.SCR"));
  QProcess& holder = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil(blankScreenShown, 5000)) << "the first run shows no blank screen";
  EXPECT_FALSE(lockNoticeShown()) << "the first run found the input taken";

  // A second run, named on its command line, comes up over the first one,
  // which holds the input.
  QProcess& second = startSaver({QStringLiteral("/ZNOSUCH.SCR")});
  ASSERT_TRUE(pollUntil(lockNoticeShown, 10000)) << "no notice that the screen is not locked";
  killProcess(holder.processId());
  holder.waitForFinished(5000);
  ASSERT_TRUE(pollUntil([] { return !lockNoticeShown(); }, 5000)) << "the lock was not taken once it was free";

  Witness witness;
  ASSERT_TRUE(witness.start()) << "xev did not come up";
  ASSERT_TRUE(clickAt(witness.centre()));
  ASSERT_TRUE(focusAndPress(witness.id(), QStringLiteral("a")));
  pause(500);
  EXPECT_TRUE(witness.inputEvents().isEmpty())
      << "another program's window received: " << witness.inputEvents().join(QStringLiteral(", ")).toStdString();
  EXPECT_EQ(second.state(), QProcess::Running);
}

}  // namespace
}  // namespace e2e
