// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/system/Drive.h"
#include "platform/system/FakeWine.h"
#include "platform/system/Launch.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using testing_core::ScopedEnv;
using testing_core::TempDrive;
using testing_core::waitForFile;

// A script that reports how it was started: its own path, its working
// directory, GLIMMERBY_ROOT and one line per argument. It uses shell
// built-ins only, since the tests narrow PATH.
QByteArray reportingScript(const QString& reportPath) {
  const QByteArray out = QFile::encodeName(reportPath);
  return "#!/bin/sh\n"
         "{ printf '%s\\n' \"$0\"; pwd -P; printf '%s\\n' \"$GLIMMERBY_ROOT\"; printf 'arg:%s\\n' \"$@\"; } > '" +
         out + "'\n: > '" + out + ".done'\n";
}

class Launch : public ::testing::Test {
 protected:
  Launch() : path_("PATH", QFile::encodeName(emptyDir.path())) {}
  ~Launch() override { platform::setHelpViewer({}); }

  QString reportFile() const { return drive.host(QStringLiteral("report.txt")); }

  void writeProgram(const QString& relative) const { drive.write(relative, reportingScript(reportFile()), true); }

  // The lines the started program reported.
  QStringList report() const {
    if (!waitForFile(reportFile() + QStringLiteral(".done"))) return {QStringLiteral("<no report>")};
    return QString::fromUtf8(drive.read(QStringLiteral("report.txt"))).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  }

  QString canonical(const QString& relative) const { return QFileInfo(drive.host(relative)).canonicalFilePath(); }

  TempDrive drive;
  QTemporaryDir emptyDir;

 private:
  ScopedEnv path_;
};

TEST_F(Launch, FailureCodes) {
  drive.write(QStringLiteral("GLIMMER/PLAIN.SCR"), "not a program");
  drive.write(QStringLiteral("GLIMMER/NOMAGIC.SCR"), "\x7f" "garbage", true);
  const struct {
    const char* commandLine;
    int code;
  } cases[] = {
      {"", platform::kFileNotFound},
      {"    ", platform::kFileNotFound},
      {"D:\\SAVER.SCR /s", platform::kPathNotFound},
      {"C:\\NODIR\\SAVER.SCR /s", platform::kPathNotFound},
      {"C:\\GLIMMER\\NOPE.SCR /s", platform::kFileNotFound},
      {"NOPE.SCR /s", platform::kFileNotFound},
      {"C:\\WINDOWS\\SYSTEM", platform::kNotExecutable},
      {"SYSTEM /s", platform::kNotExecutable},
      {"C:\\GLIMMER\\PLAIN.SCR /s", platform::kNotExecutable},
      {"C:\\GLIMMER\\NOMAGIC.SCR /s", platform::kOutOfResources},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::launchProgram(QString::fromUtf8(c.commandLine)), c.code) << c.commandLine;
  }
}

TEST_F(Launch, StartsWithArgumentsDirectoryAndDrive) {
  writeProgram(QStringLiteral("GLIMMER/INCLUDE.EXE"));
  qint64 pid = 0;
  ASSERT_EQ(platform::launchProgram(QStringLiteral("  c:\\glimmer/include.exe  /X   two "), &pid),
            platform::kStarted);
  EXPECT_GT(pid, 0);
  EXPECT_EQ(report(), (QStringList{canonical(QStringLiteral("GLIMMER/INCLUDE.EXE")), canonical(QStringLiteral("GLIMMER")),
                                   drive.root(), QStringLiteral("arg:/X"), QStringLiteral("arg:two")}));
}

// The window system hears of each started program's end, to give the focus
// its window had back to the program's own window.
TEST_F(Launch, TheStarterSaysWhenAProgramItStartedEnds) {
  int argc = 1;
  char name[] = "platform_core_tests";
  char* argv[] = {name, nullptr};
  QCoreApplication loop(argc, argv);  // the starter watches from the event loop
  writeProgram(QStringLiteral("GLIMMER/INCLUDE.EXE"));
  const std::unique_ptr<platform::ProgramStarter> starter =
      platform::makeHostProgramStarter(std::make_unique<platform::FakeWineRunner>());
  int ended = 0;
  starter->whenStartedEnds([&ended] { ++ended; });
  ASSERT_GE(starter->winExec(QStringLiteral("C:\\GLIMMER\\INCLUDE.EXE /X"), 1), 32);
  QDeadlineTimer deadline(10000);
  while (ended == 0 && !deadline.hasExpired()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);
  EXPECT_EQ(ended, 1);
  QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
  EXPECT_EQ(ended, 1) << "once for each program";
}

TEST_F(Launch, ArgumentsAreNeverInterpretedByAShell) {
  writeProgram(QStringLiteral("WINDOWS/SAVER.SCR"));
  ASSERT_EQ(platform::launchProgram(QStringLiteral("SAVER.SCR $HOME;echo `id` *")), platform::kStarted);
  const QStringList lines = report();
  ASSERT_GE(lines.size(), 3);
  EXPECT_EQ(lines.mid(3), (QStringList{QStringLiteral("arg:$HOME;echo"), QStringLiteral("arg:`id`"),
                                       QStringLiteral("arg:*")}));
}

TEST_F(Launch, BareNameSearchesWindowsThenSystemThenPath) {
  writeProgram(QStringLiteral("WINDOWS/SAVER.SCR"));
  writeProgram(QStringLiteral("WINDOWS/SYSTEM/SAVER.SCR"));
  writeProgram(QStringLiteral("WINDOWS/SYSTEM/ONLYSYS.SCR"));
  QTemporaryDir pathDir;
  const QString onPath = pathDir.path() + QStringLiteral("/only-on-path");
  {
    QFile file(onPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reportingScript(reportFile()));
    file.close();
    file.setPermissions(file.permissions() | QFile::ExeOwner);
  }
  ScopedEnv path("PATH", QFile::encodeName(pathDir.path()));

  const struct {
    const char* commandLine;
    QString ran;
  } cases[] = {
      {"saver.scr /s", canonical(QStringLiteral("WINDOWS/SAVER.SCR"))},
      {"OnlySys.scr /s", canonical(QStringLiteral("WINDOWS/SYSTEM/ONLYSYS.SCR"))},
      {"only-on-path /s", QFileInfo(onPath).canonicalFilePath()},
  };
  for (const auto& c : cases) {
    QFile::remove(reportFile());
    QFile::remove(reportFile() + QStringLiteral(".done"));
    ASSERT_EQ(platform::launchProgram(QString::fromUtf8(c.commandLine)), platform::kStarted) << c.commandLine;
    EXPECT_EQ(report().value(0), c.ran) << c.commandLine;
  }
}

TEST_F(Launch, OpenReportsMissingFiles) {
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"), QStringLiteral("C:\\")),
            platform::kPathNotFound);
  drive.makeDir(QStringLiteral("GLIMMER"));
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP"), QStringLiteral("C:\\")),
            platform::kFileNotFound);
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("D:\\GLIMRBY.HLP"), QStringLiteral("C:\\")),
            platform::kPathNotFound);
}

TEST_F(Launch, HelpFilesGoToTheHelpViewer) {
  drive.write(QStringLiteral("GLIMMER/GLIMRBY.HLP"), "help");
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\glimrby.hlp"), QStringLiteral("C:\\")),
            platform::kNoAssociation);

  QString opened;
  platform::setHelpViewer([&opened](const QString& hostPath) {
    opened = hostPath;
    return 42;
  });
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\glimrby.hlp"), QStringLiteral("C:\\")), 42);
  EXPECT_EQ(opened, drive.host(QStringLiteral("GLIMMER/GLIMRBY.HLP")));
}

TEST_F(Launch, OtherFilesGoToTheDesktopOpener) {
  drive.write(QStringLiteral("GLIMMER/README.TXT"), "text");
  EXPECT_EQ(platform::openWithAssociation(QStringLiteral("C:\\GLIMMER\\README.TXT"), QStringLiteral("C:\\")),
            platform::kNoAssociation);

  QTemporaryDir pathDir;
  {
    QFile opener(pathDir.path() + QStringLiteral("/xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write(reportingScript(reportFile()));
    opener.close();
    opener.setPermissions(opener.permissions() | QFile::ExeOwner);
  }
  ScopedEnv path("PATH", QFile::encodeName(pathDir.path()));
  ASSERT_EQ(platform::openWithAssociation(QStringLiteral("c:\\glimmer\\readme.txt"), QStringLiteral("C:\\")),
            platform::kStarted);
  const QStringList lines = report();
  ASSERT_EQ(lines.size(), 4);
  EXPECT_EQ(lines.at(1), QFileInfo(drive.root()).canonicalFilePath());
  EXPECT_EQ(lines.at(3), QStringLiteral("arg:") + drive.host(QStringLiteral("GLIMMER/README.TXT")));
}

}  // namespace
