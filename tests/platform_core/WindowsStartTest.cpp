// SPDX-License-Identifier: GPL-3.0-or-later
// The program start tells a Windows program from a host one and runs it
// through wine: no execute permission needed, its arguments kept, and wine's
// processes ended with the programs started.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "platform/system/FakeWine.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"
#include "tests/platform_core/TempDrive.h"

namespace {

// Enough of a PE header for its kind to show.
QByteArray peHeader() {
  QByteArray file(0x200, '\0');
  file.replace(0, 2, "MZ");
  file[0x3C] = 0x40;
  file.replace(0x40, 4, QByteArray("PE\0\0", 4));
  file[0x40 + 24] = 0x0B;
  file[0x40 + 25] = 0x01;
  return file;
}

QByteArray neHeader() {
  QByteArray file(0x100, '\0');
  file.replace(0, 2, "MZ");
  file[0x3C] = 0x40;
  file.replace(0x40, 2, "NE");
  return file;
}

class WindowsStart : public ::testing::Test {
 protected:
  WindowsStart() {
    drive.write(QStringLiteral("WINDOWS/OLDPE.SCR"), peHeader());
    drive.write(QStringLiteral("WINDOWS/OLDNE.SCR"), neHeader());
    drive.write(QStringLiteral("WINDOWS/HOST.SCR"), "#!/bin/sh\nexit 0\n", true);
    auto fake = std::make_unique<platform::FakeWineRunner>();
    wine = fake.get();
    starter = platform::makeHostProgramStarter(std::move(fake));
  }

  testing_core::TempDrive drive;
  platform::FakeWineRunner* wine = nullptr;
  std::unique_ptr<platform::ProgramStarter> starter;
};

TEST_F(WindowsStart, WindowsFilesGoToWineWithTheirArguments) {
  for (const char* file : {"OLDPE.SCR", "OLDNE.SCR"}) {
    const QString name = QLatin1String(file);
    EXPECT_EQ(starter->winExec(QStringLiteral("C:\\WINDOWS\\") + name.toLower() + QStringLiteral(" /s"), 1),
              platform::kStarted);
    ASSERT_FALSE(wine->started.empty()) << file;
    const platform::HostCommand& started = wine->started.back();
    EXPECT_EQ(started.program, QFileInfo(drive.host(QStringLiteral("WINDOWS/") + name)).absoluteFilePath());
    EXPECT_EQ(started.arguments, QStringList{QStringLiteral("/s")});
    EXPECT_EQ(started.workingDir, QFileInfo(drive.host(QStringLiteral("WINDOWS"))).absoluteFilePath());
  }
  EXPECT_EQ(starter->winExec(QStringLiteral("HOST.SCR /s"), 1), platform::kStarted);
  EXPECT_EQ(wine->started.size(), 2u) << "a host program went to wine";
  starter->endStarted();
  EXPECT_EQ(wine->endAllCalls, 1);
}

TEST_F(WindowsStart, WithoutWineTheStartFailsAndSaysWhy) {
  wine->installed = false;
  EXPECT_EQ(starter->winExec(QStringLiteral("OLDPE.SCR /c"), 1), platform::kNoAssociation);
  EXPECT_TRUE(starter->windowsProgramWithoutWine(QStringLiteral("OLDPE.SCR /c")));
  EXPECT_TRUE(starter->windowsProgramWithoutWine(QStringLiteral("C:\\WINDOWS\\OLDNE.SCR")));
  EXPECT_FALSE(starter->windowsProgramWithoutWine(QStringLiteral("HOST.SCR /c")));
  EXPECT_FALSE(starter->windowsProgramWithoutWine(QStringLiteral("MISSING.SCR /c")));
  wine->installed = true;
  EXPECT_FALSE(starter->windowsProgramWithoutWine(QStringLiteral("OLDPE.SCR /c")));
}

}  // namespace
