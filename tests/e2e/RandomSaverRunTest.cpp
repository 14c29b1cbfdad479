// SPDX-License-Identifier: GPL-3.0-or-later
// A run that draws its saver from the Savers table: the installed sample saver
// comes up under the strip, and one movement of the mouse ends it and the
// run.
#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"

namespace e2e {
namespace {

// The blank screen and the strip.
constexpr int kWindowsOfArmedRun = 2;

TEST_F(SaverRun, RandomSaverStartsUnderTheStripAndOneMovementEndsItAndTheRun) {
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
  // The run holds the pointer: the one movement reaches it, not the sample
  // saver, and ends both.
  ASSERT_TRUE(nudgePointer());
  EXPECT_TRUE(endsWithCodeZero(saver, 5000)) << "one movement did not end the run";
  EXPECT_TRUE(pollUntil([&] { return programsFromDrive().isEmpty(); }, 5000))
      << "the sample saver outlived the run";
}

}  // namespace
}  // namespace e2e
