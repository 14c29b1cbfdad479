// SPDX-License-Identifier: GPL-3.0-or-later
// Guessing is slow, and killing the run does not make it faster: wrong
// passwords make the next try wait longer each time; a run killed meanwhile
// and started again goes on with the wait, and the right password opens once
// it is over.
#include <QElapsedTimer>
#include <QProcess>
#include <algorithm>

#include "main/Password.h"
#include "main/PasswordTries.h"
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"

namespace e2e {
namespace {

const QString kSecret = QStringLiteral("open sesame");
constexpr int kWindowsOfArmedRun = 2;
// Wrong tries before the kill: the wait they earn outlasts a new run's
// start-up sequence.
constexpr int kWrongTries = 4;

bool pressKey(const QString& key) { return xdotool({QStringLiteral("key"), key}); }

class GuessWaitRun : public SaverRun {
 protected:
  // A guarded run up to its password dialog, asked for by one key.
  testing::AssertionResult AtThePasswordDialog(QProcess& saver) {
    if (!pollUntil([&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; }, 15000))
      return testing::AssertionFailure() << "the strip never came up";
    if (!pressKey(QStringLiteral("x"))) return testing::AssertionFailure() << "xdotool failed";
    if (!pollUntil([] { return !windowsNamed(QStringLiteral("Password")).isEmpty(); }, 5000))
      return testing::AssertionFailure() << "one key did not ask for the password";
    return testing::AssertionSuccess();
  }

  testing::AssertionResult Refused(const QString& entry) {
    if (!typeText(entry) || !pressKey(QStringLiteral("Return"))) return testing::AssertionFailure() << "xdotool";
    if (!pollUntil([] { return !windowsNamed(QStringLiteral("Oops!")).isEmpty(); }, 5000))
      return testing::AssertionFailure() << "\"" << entry.toStdString() << "\" was not refused";
    if (!pressKey(QStringLiteral("Return")) ||
        !pollUntil([] { return windowsNamed(QStringLiteral("Oops!")).isEmpty(); }, 5000))
      return testing::AssertionFailure() << "\"Oops!\" did not close";
    return testing::AssertionSuccess();
  }
};

TEST_F(GuessWaitRun, AKilledRunStartedAgainGoesOnWithTheWaitAndTheRightPasswordOpensAfterIt) {
  drive.setParams({{QStringLiteral("UsePassword"), -1},
                   {QStringLiteral("Password"), glim::HashPassword(kSecret)},
                   {QStringLiteral("QuipType"), 0},
                   {QStringLiteral("StaticText"), QStringLiteral("Back in five minutes")},
                   {QStringLiteral("Position"), 1},
                   {QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  QProcess& first = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(AtThePasswordDialog(first));
  QElapsedTimer sinceLastWrong;
  for (int tries = 1; tries <= kWrongTries; ++tries) {
    sinceLastWrong.start();
    ASSERT_TRUE(Refused(QStringLiteral("guess %1").arg(tries)));
    if (tries < kWrongTries) pause(static_cast<int>(glim::WaitAfter(tries).count()));
  }
  killProcess(first.processId());
  ASSERT_TRUE(first.waitForFinished(5000));

  // The right password, typed at once in the new run, is not taken; typed
  // once the wait that the killed run's last wrong try earned is over, it is.
  QProcess& second = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(AtThePasswordDialog(second));
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-wait-after-restart.png"));
  ASSERT_TRUE(typeText(kSecret));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  EXPECT_FALSE(second.waitForFinished(1000)) << "the new run forgot the wait";
  const qint64 left = glim::WaitAfter(kWrongTries).count() - sinceLastWrong.elapsed();
  pause(static_cast<int>(std::max<qint64>(left, 0)) + 500);
  ASSERT_TRUE(typeText(kSecret));
  ASSERT_TRUE(pressKey(QStringLiteral("Return")));
  EXPECT_TRUE(endsWithCodeZero(second, 10000));
}

}  // namespace
}  // namespace e2e
