// SPDX-License-Identifier: GPL-3.0-or-later
// The host's supervised start, the requests to end and the file watch, on
// real processes, signals and files.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QThread>
#include <optional>

#include "platform/system/FileWatch.h"
#include "platform/system/TerminationRequest.h"
#include "platform/system/SupervisedStarter.h"
#include "platform/system/System.h"
#include "tests/support/DriveFixture.h"

namespace {

// Runs the event loop until done() holds, five seconds at most.
template <class Condition>
bool waitFor(Condition done) {
  const QDeadlineTimer deadline(5000);
  while (!done() && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return done();
}

class HostStart : public ::testing::Test {
 protected:
  // Starts a shell script placed in C:\WINDOWS and waits for its end.
  std::optional<platform::ChildEnd> runScript(const QByteArray& body) {
    drive.file(QStringLiteral("C:\\WINDOWS\\TEST.SCR"), "#!/bin/sh\n" + body + "\n");
    QFile::setPermissions(drive.host(QStringLiteral("C:\\WINDOWS\\TEST.SCR")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    std::optional<platform::ChildEnd> ended;
    const int code = starter->start(QStringLiteral("TEST.SCR /s"), [&ended](const platform::ChildEnd& how) { ended = how; });
    EXPECT_EQ(code, platform::kStarted);
    if (code < 32) return std::nullopt;
    EXPECT_TRUE(starter->running());
    EXPECT_TRUE(waitFor([&ended] { return ended.has_value(); }));
    EXPECT_FALSE(starter->running());
    return ended;
  }

  fixture::Drive drive;
  std::unique_ptr<platform::SupervisedStarter> starter = platform::makeHostSupervisedStarter();
};

TEST_F(HostStart, ReportsTheExitStatusOrTheSignal) {
  EXPECT_EQ(runScript("exit 0")->normal(), true);
  const std::optional<platform::ChildEnd> failed = runScript("exit 3");
  ASSERT_TRUE(failed);
  EXPECT_FALSE(failed->bySignal);
  EXPECT_EQ(failed->code, 3);
  const std::optional<platform::ChildEnd> killed = runScript("kill -9 $$");
  ASSERT_TRUE(killed);
  EXPECT_TRUE(killed->bySignal);
  EXPECT_EQ(killed->code, 9);
  EXPECT_EQ(killed->describe(), QStringLiteral("signal 9 (Killed)"));
}

TEST_F(HostStart, TheChildHasItsArgumentsDriveAndProcessGroup) {
  const QString report = drive.host(QStringLiteral("C:\\report.txt"));
  runScript("echo \"$1|$GLIMMERBY_ROOT|$(pwd -P)\" > '" + report.toLocal8Bit() + "'; ps -o pgid= -p $$ >> '" +
            report.toLocal8Bit() + "'");
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QStringLiteral("/s|%1|%2").arg(drive.root(), QFileInfo(drive.host(QStringLiteral("C:\\WINDOWS"))).canonicalFilePath()));
  EXPECT_NE(lines[1].trimmed().toLongLong(), static_cast<qint64>(::getpgrp()));
}

TEST_F(HostStart, FailsAsWinExecDoesAndOneChildAtATime) {
  EXPECT_EQ(starter->start(QStringLiteral("NOSUCH.SCR /s"), nullptr), platform::kFileNotFound);
  drive.file(QStringLiteral("C:\\WINDOWS\\PLAIN.SCR"), "not a program");
  EXPECT_EQ(starter->start(QStringLiteral("PLAIN.SCR /s"), nullptr), platform::kNotExecutable);

  drive.file(QStringLiteral("C:\\WINDOWS\\WAIT.SCR"), "#!/bin/sh\nexec sleep 30\n");
  QFile::setPermissions(drive.host(QStringLiteral("C:\\WINDOWS\\WAIT.SCR")), QFile::ReadOwner | QFile::ExeOwner);
  bool ended = false;
  ASSERT_EQ(starter->start(QStringLiteral("WAIT.SCR"), [&ended](const platform::ChildEnd&) { ended = true; }),
            platform::kStarted);
  EXPECT_EQ(starter->start(QStringLiteral("WAIT.SCR"), nullptr), platform::kOutOfResources);
  EXPECT_GT(starter->pid(), 0);
  starter->terminate();
  EXPECT_TRUE(waitFor([&ended] { return ended; }));
  EXPECT_EQ(starter->pid(), 0);
}

// A program the child started in the background, and so left behind: its
// process id, read from the file the script wrote it to.
pid_t leftBehind(const QString& pidFile) {
  QFile file(pidFile);
  return file.open(QIODevice::ReadOnly) ? static_cast<pid_t>(file.readAll().trimmed().toLong()) : 0;
}

bool gone(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

// Past the starter's grace for programs left behind, with the event loop
// running; true when the program was gone by then.
bool goneAfterTheGrace(pid_t pid) {
  const QDeadlineTimer deadline(3000);
  while (!gone(pid) && !deadline.hasExpired()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(5);
  }
  return gone(pid);
}

TEST_F(HostStart, WhatAFailedChildLeftBehindIsEndedAndReapedAndWhatANormalOneLeftIsNot) {
  const QString pidFile = drive.host(QStringLiteral("C:\\left.pid"));
  const QByteArray startInBackground = "sleep 30 & echo $! > '" + pidFile.toLocal8Bit() + "'; ";

  ASSERT_TRUE(runScript(startInBackground + "exit 3"));
  const pid_t failedOnes = leftBehind(pidFile);
  ASSERT_GT(failedOnes, 0);
  EXPECT_TRUE(goneAfterTheGrace(failedOnes)) << "the failed child's program still runs";

  ASSERT_TRUE(runScript(startInBackground + "exit 0"));
  const pid_t normalOnes = leftBehind(pidFile);
  ASSERT_GT(normalOnes, 0);
  EXPECT_FALSE(goneAfterTheGrace(normalOnes)) << "a normal end took its program along";
  ::kill(normalOnes, SIGKILL);
  ::waitpid(normalOnes, nullptr, 0);
}

// A program the running child started and that ended is reaped at once, not
// when the child ends; a process this program started itself is left to the
// one that waits for it.
TEST_F(HostStart, WhatTheRunningChildLeftBehindIsReapedAsItEndsAndNothingElseIs) {
  const QString pidFile = drive.host(QStringLiteral("C:\\left.pid"));
  drive.file(QStringLiteral("C:\\WINDOWS\\LONG.SCR"),
             "#!/bin/sh\n( sleep 0.2 & echo $! > '" + pidFile.toLocal8Bit() + "' )\nexec sleep 30\n");
  QFile::setPermissions(drive.host(QStringLiteral("C:\\WINDOWS\\LONG.SCR")), QFile::ReadOwner | QFile::ExeOwner);
  bool ended = false;
  ASSERT_EQ(starter->start(QStringLiteral("LONG.SCR"), [&ended](const platform::ChildEnd&) { ended = true; }),
            platform::kStarted);
  QProcess own;
  own.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.3; exit 3")});
  ASSERT_TRUE(own.waitForStarted());

  ASSERT_TRUE(waitFor([&] { return leftBehind(pidFile) > 0; }));
  const pid_t adopted = leftBehind(pidFile);
  // A zombie keeps its entry until it is reaped.
  EXPECT_TRUE(waitFor([adopted] { return !QFileInfo::exists(QStringLiteral("/proc/%1").arg(adopted)); }))
      << "the ended program is not reaped while the child runs";
  EXPECT_TRUE(own.state() == QProcess::NotRunning || own.waitForFinished(2000));
  EXPECT_EQ(own.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(own.exitCode(), 3) << "the reaper took a process that Qt waits for";
  EXPECT_TRUE(starter->running());
  starter->terminate();
  EXPECT_TRUE(waitFor([&ended] { return ended; }));
}

// SIGTERM and SIGHUP are heard from the event loop, once: the program is
// ending already when another comes. Two that listen at once both hear it,
// and the handler before still runs.
TEST(HostTermination, ARequestToEndIsHeardOnceFromTheEventLoop) {
  static int before = 0;
  struct sigaction counting {};
  counting.sa_handler = [](int) { ++before; };
  struct sigaction original {};
  ::sigaction(SIGHUP, &counting, &original);
  {
    int requests = 0;
    int others = 0;
    const platform::TerminationRequest termination([&requests] { ++requests; });
    const platform::TerminationRequest another([&others] { ++others; });
    ::raise(SIGTERM);
    EXPECT_EQ(requests, 0) << "not in the signal handler";
    EXPECT_TRUE(waitFor([&] { return requests == 1 && others == 1; }));
    ::raise(SIGHUP);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(before, 1);
  }
  ::raise(SIGHUP);
  EXPECT_EQ(before, 2) << "the handler before is back";
  ::sigaction(SIGHUP, &original, nullptr);
}

TEST(HostFileWatch, HearsAFileReplacedWrittenOrCreated) {
  fixture::Drive drive;
  drive.file(QStringLiteral("C:\\WINDOWS\\WIN.INI"), "[Windows]\n");
  std::unique_ptr<platform::FileWatch> watch = platform::makeHostFileWatch();
  int changes = 0;
  watch->watch({QStringLiteral("C:\\WINDOWS\\WIN.INI"), QStringLiteral("C:\\WINDOWS\\system.ini")},
               [&changes] { ++changes; });

  // Replaced in one step, as the profile writes do.
  QSaveFile replaced(drive.host(QStringLiteral("C:\\WINDOWS\\WIN.INI")));
  ASSERT_TRUE(replaced.open(QIODevice::WriteOnly));
  replaced.write("[Windows]\nScreenSaveActive=1\n");
  ASSERT_TRUE(replaced.commit());
  EXPECT_TRUE(waitFor([&changes] { return changes == 1; }));

  // Written in place, as some editors do; the watch survived the rename.
  QFile inPlace(drive.host(QStringLiteral("C:\\WINDOWS\\WIN.INI")));
  ASSERT_TRUE(inPlace.open(QIODevice::Append));
  inPlace.write("ScreenSaveTimeOut=5\n");
  inPlace.close();
  EXPECT_TRUE(waitFor([&changes] { return changes == 2; }));

  QFile::remove(drive.host(QStringLiteral("C:\\WINDOWS\\system.ini")));
  EXPECT_TRUE(waitFor([&changes] { return changes == 3; }));
  drive.file(QStringLiteral("C:\\WINDOWS\\SYSTEM.INI"), "[boot]\n");
  EXPECT_TRUE(waitFor([&changes] { return changes == 4; }));
}

}  // namespace
