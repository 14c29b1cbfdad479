// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and end as the system meets them: a second start beside a running
// saver, whatever its environment, a drive whose data file has gone, and a
// request to end from outside.
#include <QDir>
#include <QTemporaryDir>

#include <signal.h>

#include "tests/e2e/Desktop.h"
#include "tests/e2e/DesktopWindow.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverRun.h"

namespace e2e {
namespace {

TEST_F(SaverRun, SecondPlainStartEndsAtOnceAndLeavesTheFirstRunning) {
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  QProcess& first = startSaver({QStringLiteral("/s")});
  ASSERT_TRUE(pollUntil(blankScreenShown, 5000)) << "the first run shows no blank screen";

  QProcess& second = startSaver({});
  EXPECT_TRUE(endsWithCodeZero(second, 5000));
  EXPECT_FALSE(first.waitForFinished(1000)) << "the first run ended beside the second start";
  EXPECT_EQ(first.state(), QProcess::Running);
}

// One run per display, whatever either start's environment says; and a run
// killed outright leaves nothing behind that stops the next one.
TEST_F(SaverRun, OneRunPerDisplayWhateverTheEnvironmentAndNothingStaleAfterAKill) {
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("NOSUCH.SCR")}});
  QTemporaryDir runtimeDir;
  const auto withRuntimeDir = [&](QProcessEnvironment& environment) {
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir.path());
  };
  const auto withoutRuntimeDir = [](QProcessEnvironment& environment) {
    environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
  };
  QProcess& first = startSaver({QStringLiteral("/s")}, withRuntimeDir);
  ASSERT_TRUE(pollUntil(blankScreenShown, 5000)) << "the first run shows no blank screen";

  QProcess& second = startSaver({QStringLiteral("/s")}, withoutRuntimeDir);
  EXPECT_TRUE(endsWithCodeZero(second, 5000)) << "a start without XDG_RUNTIME_DIR ran beside the first";
  EXPECT_EQ(first.state(), QProcess::Running);

  first.kill();
  ASSERT_TRUE(first.waitForFinished(5000));
  QProcess& third = startSaver({QStringLiteral("/s")}, withoutRuntimeDir);
  EXPECT_TRUE(pollUntil(blankScreenShown, 5000)) << "no run after the killed one";
  EXPECT_EQ(third.state(), QProcess::Running) << "the killed run left a claim behind";
}

TEST_F(SaverRun, MissingDataFileIsReportedAndTheProgramEndsWhenTheBoxCloses) {
  ASSERT_TRUE(QFile::remove(drive.databaseFile()));
  QProcess& saver = startSaver({QStringLiteral("/s")});

  QStringList boxes;
  ASSERT_TRUE(pollUntil([&] { return !(boxes = windowsNamed(QStringLiteral("Uh oh!"))).isEmpty(); }, 10000))
      << "no window named \"Uh oh!\"";
  EXPECT_EQ(saver.state(), QProcess::Running) << "the program ended before the box was closed";
  EXPECT_TRUE(pollUntil(keyboardGrabbedElsewhere, 2000)) << "the box of a run does not hold the keyboard";
  const bool ended = pollUntil(
      [&] {
        for (const QString& box : windowsNamed(QStringLiteral("Uh oh!"))) pressReturnIn(box);
        return saver.waitForFinished(kPollStepMs);
      },
      10000);
  ASSERT_TRUE(ended) << "Return in the box did not end the program";
  EXPECT_EQ(saver.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(saver.exitCode(), 1) << "a fatal error must not end as a success";

  const QStringList dataFiles = QDir(drive.root() + QStringLiteral("/GLIMMER"))
                                    .entryList({QStringLiteral("GLIMRBY.MDB*")}, QDir::Files | QDir::Hidden);
  EXPECT_TRUE(dataFiles.isEmpty()) << "created: " << qPrintable(dataFiles.join(QStringLiteral(", ")));
}

// SIGTERM, as a logout sends it: the run ends as End ends it, taking the
// saver underneath along and giving the desktop back, and then dies of the
// signal, so that the idle watcher can tell a guarded run was ended so.
TEST_F(SaverRun, ARequestToEndEndsTheRunWithItsSaverAndGivesTheDesktopBack) {
  drive.setParams({{QStringLiteral("ComboSelect"), QStringLiteral("STARS.SCR")}});
  DesktopWindow window;
  ASSERT_TRUE(window.show(QRect(120, 120, 360, 240)));
  QProcess& saver = startSaver({QStringLiteral("/s")});
  const auto stars = [this] { return processesMatching(drive.root() + QStringLiteral("/WINDOWS/STARS.SCR")); };
  ASSERT_TRUE(pollUntil([&] { return !stars().isEmpty(); }, 10000)) << "the sample saver did not start";
  ASSERT_TRUE(pollUntil(keyboardGrabbedElsewhere, 2000));

  ::kill(static_cast<pid_t>(saver.processId()), SIGTERM);
  ASSERT_TRUE(saver.waitForFinished(5000));
  EXPECT_EQ(saver.exitStatus(), QProcess::CrashExit);
  EXPECT_TRUE(pollUntil([&] { return stars().isEmpty(); }, 2000)) << "the saver underneath still runs";
  EXPECT_FALSE(keyboardGrabbedElsewhere());
  EXPECT_TRUE(pollUntil([] { return desktopWindowPixels(grabScreen()) > 360 * 240 / 2; }, 2000))
      << "the desktop did not come back";
  grabScreen().save(QStringLiteral(GLIM_E2E_OUTPUT_DIR "/e2e-run-ended-on-request.png"));
}

}  // namespace
}  // namespace e2e
