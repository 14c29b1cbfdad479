// A run that draws its saver from the Savers table: the installed sample saver
// comes up under the strip, and the mouse ends it and then the run.
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"

namespace e2e {
namespace {

// The blank screen and the strip.
constexpr int kWindowsOfArmedRun = 2;

TEST_F(SaverRun, RandomSaverStartsUnderTheStripAndTheMouseEndsItThenTheRun) {
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("(Random)")},
                   {QStringLiteral("UsePassword"), 0},
                   {QStringLiteral("TakeMessages"), 0},
                   {QStringLiteral("QuipType"), 1},
                   // Random quotes with no text at all would leave the run without a strip.
                   {QStringLiteral("StaticText"), QStringLiteral("A quote drawn earlier")},
                   {QStringLiteral("Position"), 1}});
  QProcess& saver = startSaver({QStringLiteral("/s")});

  QList<qint64> started;
  ASSERT_TRUE(pollUntil([&] { return !(started = programsFromDrive()).isEmpty(); }, 15000))
      << "no saver was started from the drive";
  ASSERT_EQ(started.size(), 1);
  const QStringList command = commandLineOf(started.first());
  ASSERT_EQ(command.size(), 2) << qPrintable(command.join(QLatin1Char(' ')));
  EXPECT_EQ(command.at(0), drive.root() + QStringLiteral("/WINDOWS/STARS.SCR"));
  EXPECT_EQ(command.at(1), QStringLiteral("/s"));

  ASSERT_TRUE(pollUntil([&] { return visibleWindowsOf(saver.processId()).size() >= kWindowsOfArmedRun; }, 10000))
      << "the strip never came up";
  bool runEndedFirst = false;
  ASSERT_TRUE(pollUntil(
      [&] {
        // Read before the sample saver is looked for, so that an end seen
        // here came before the sample saver's.
        const bool runEnded = saver.state() == QProcess::NotRunning;
        if (programsFromDrive().isEmpty()) return true;
        runEndedFirst = runEndedFirst || runEnded;
        nudgePointer();
        return false;
      },
      10000))
      << "the mouse did not end the sample saver";
  EXPECT_FALSE(runEndedFirst) << "the run ended while the sample saver above it was still up";
  ASSERT_TRUE(pollUntil(
      [&] {
        if (saver.state() == QProcess::NotRunning) return true;
        nudgePointer();
        return saver.waitForFinished(kPollStepMs);
      },
      10000))
      << "the mouse did not end the run after the sample saver";
  EXPECT_TRUE(endsWithCodeZero(saver, 0));
}

}  // namespace
}  // namespace e2e
