// SPDX-License-Identifier: GPL-3.0-or-later
// The programs that winExec started, and what they started in turn, are told
// from every other process: the run lets only their windows come up over its
// blank screen.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>

#include <QFile>

#include "platform/system/FakeWine.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using testing_core::TempDrive;
using testing_core::waitForFile;

TEST(StartedProgram, IsTheStartedProgramOrOneItStartedAndNoOtherProcess) {
  TempDrive drive;
  const QString report = drive.host(QStringLiteral("pids.txt"));
  const QByteArray out = QFile::encodeName(report);
  drive.write(QStringLiteral("WINDOWS/SAVER.SCR"),
              "#!/bin/sh\n/bin/sleep 30 &\necho $$ $! > '" + out + "'\n: > '" + out + ".done'\nwait\n", true);
  const auto starter = platform::makeHostProgramStarter(std::make_unique<platform::FakeWineRunner>());
  ASSERT_GE(starter->winExec(QStringLiteral("SAVER.SCR /s"), 1), platform::kStarted);
  ASSERT_TRUE(waitForFile(report + QStringLiteral(".done")));
  const QList<QByteArray> pids = drive.read(QStringLiteral("pids.txt")).simplified().split(' ');
  ASSERT_EQ(pids.size(), 2);
  const qint64 saver = pids[0].toLongLong();
  const qint64 child = pids[1].toLongLong();

  EXPECT_TRUE(starter->startedProgram(saver));
  EXPECT_TRUE(starter->startedProgram(child)) << "what the started program started";
  EXPECT_FALSE(starter->startedProgram(::getpid())) << "the process that started it";
  EXPECT_FALSE(starter->startedProgram(::getppid()));
  EXPECT_FALSE(starter->startedProgram(1));

  starter->endStarted();
  ::kill(static_cast<pid_t>(child), SIGTERM);
  EXPECT_FALSE(starter->startedProgram(saver)) << "a program ended and forgotten";
}

// Wine hands the saver to a process of its own and ends: the saver is then
// a child of init, outside the started program's tree, but in its session.
TEST(StartedProgram, IsWhatTheStartedProgramLeftBehindInItsSession) {
  TempDrive drive;
  const QString report = drive.host(QStringLiteral("pid.txt"));
  const QByteArray out = QFile::encodeName(report);
  drive.write(QStringLiteral("WINDOWS/HANDOFF.SCR"),
              "#!/bin/sh\n(/bin/sleep 30 & echo $! > '" + out + "'; : > '" + out + ".done')\n", true);
  const auto starter = platform::makeHostProgramStarter(std::make_unique<platform::FakeWineRunner>());
  ASSERT_GE(starter->winExec(QStringLiteral("HANDOFF.SCR /s"), 1), platform::kStarted);
  ASSERT_TRUE(waitForFile(report + QStringLiteral(".done")));
  const qint64 orphan = drive.read(QStringLiteral("pid.txt")).trimmed().toLongLong();

  EXPECT_TRUE(starter->startedProgram(orphan));
  EXPECT_FALSE(starter->startedProgram(::getpid()));

  starter->endStarted();
  EXPECT_FALSE(starter->startedProgram(orphan)) << "a session is forgotten with the run's saver";
  ::kill(static_cast<pid_t>(orphan), SIGTERM);
}

}  // namespace
