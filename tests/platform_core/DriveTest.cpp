// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>

#include "platform/system/Drive.h"
#include "platform/system/System.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using testing_core::ScopedEnv;
using testing_core::TempDrive;

struct MappingCase {
  const char* windowsPath;
  const char* expected;  // relative to the root; nullptr for "path not found"
};

void PrintTo(const MappingCase& c, std::ostream* out) { *out << '"' << c.windowsPath << '"'; }

class ToHostPath : public ::testing::TestWithParam<MappingCase> {
 protected:
  ToHostPath() {
    drive.write(QStringLiteral("GLIMMER/GLIMRBY.MDB"), "db");
    drive.write(QStringLiteral("GLIMMER/GLIMRBY.HLP"), "help");
    drive.write(QStringLiteral("WINDOWS/bcsavers.ini"), "");
  }
  TempDrive drive;
};

TEST_P(ToHostPath, MapsAsTheDriveDoes) {
  const MappingCase& c = GetParam();
  const std::optional<QString> host = platform::toHostPath(QString::fromUtf8(c.windowsPath));
  if (c.expected == nullptr) {
    EXPECT_FALSE(host.has_value()) << host->toStdString();
  } else {
    ASSERT_TRUE(host.has_value());
    EXPECT_EQ(*host, drive.host(QString::fromUtf8(c.expected)));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ToHostPath,
    ::testing::Values(
        MappingCase{"C:\\GLIMMER\\GLIMRBY.MDB", "GLIMMER/GLIMRBY.MDB"},
        MappingCase{"c:\\glimmer\\glimrby.hlp", "GLIMMER/GLIMRBY.HLP"},
        MappingCase{"C:/Glimmer/GlimRby.Mdb", "GLIMMER/GLIMRBY.MDB"},
        MappingCase{"C:\\GLIMMER/INCLUDE.EXE", "GLIMMER/INCLUDE.EXE"},
        MappingCase{"C:\\\\GLIMMER\\\\GLIMRBY.MDB\\", "GLIMMER/GLIMRBY.MDB"},
        MappingCase{"\\GLIMRBY.MDB", "GLIMRBY.MDB"},
        MappingCase{"/glimmer", "GLIMMER"},
        MappingCase{"BCSAVERS.INI", "WINDOWS/bcsavers.ini"},
        MappingCase{"system\\new.scr", "WINDOWS/SYSTEM/new.scr"},
        MappingCase{"", "WINDOWS"},
        MappingCase{"C:", ""},
        MappingCase{"c:\\", ""},
        MappingCase{"\\", ""},
        MappingCase{"/", ""},
        MappingCase{"C:\\..\\..\\glimmer", "GLIMMER"},
        MappingCase{"..\\GLIMMER\\.\\GLIMRBY.MDB", "GLIMMER/GLIMRBY.MDB"},
        MappingCase{"C:\\WINDOWS\\..\\GLIMMER", "GLIMMER"},
        MappingCase{"C:\\glimmer\\New File.txt", "GLIMMER/New File.txt"},
        MappingCase{"C:\\missing\\glimmer\\glimrby.mdb", "missing/glimmer/glimrby.mdb"},
        MappingCase{"C:\\GLIMMER\\GLIMRBY.MDB\\windows", "GLIMMER/GLIMRBY.MDB/windows"},
        MappingCase{"D:\\GLIMMER", nullptr}, MappingCase{"d:", nullptr}, MappingCase{"A:\\", nullptr},
        MappingCase{"1:\\x", nullptr}));

TEST(ToHostPathCase, ExactNameIsPreferredOverOtherCase) {
  TempDrive drive;
  drive.makeDir(QStringLiteral("Data"));
  drive.makeDir(QStringLiteral("DATA"));
  drive.makeDir(QStringLiteral("Mixed"));
  EXPECT_EQ(platform::toHostPath(QStringLiteral("C:\\Data")), drive.host(QStringLiteral("Data")));
  EXPECT_EQ(platform::toHostPath(QStringLiteral("C:\\DATA")), drive.host(QStringLiteral("DATA")));
  EXPECT_EQ(platform::toHostPath(QStringLiteral("C:\\MIXED")), drive.host(QStringLiteral("Mixed")));
}

TEST(ToWindowsPath, MapsPathsUnderTheRootOnly) {
  TempDrive drive;
  EXPECT_EQ(platform::toWindowsPath(drive.root()), QStringLiteral("C:\\"));
  EXPECT_EQ(platform::toWindowsPath(drive.host(QStringLiteral("GLIMMER/GLIMRBY.MDB"))),
            QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"));
  EXPECT_EQ(platform::toWindowsPath(drive.host(QStringLiteral("WINDOWS/../GLIMMER/"))),
            QStringLiteral("C:\\GLIMMER"));
  EXPECT_FALSE(platform::toWindowsPath(drive.root() + QStringLiteral("/../elsewhere")).has_value());
  EXPECT_FALSE(platform::toWindowsPath(drive.root() + QStringLiteral("-sibling/x")).has_value());
  EXPECT_FALSE(platform::toWindowsPath(QString()).has_value());
}

TEST(DriveRoot, SetDriveRootIsPassedOnInTheEnvironment) {
  TempDrive drive;
  platform::setDriveRoot(drive.host(QStringLiteral("WINDOWS/..")));
  EXPECT_EQ(platform::driveRoot(), drive.root());
  EXPECT_EQ(qEnvironmentVariable("GLIMMERBY_ROOT"), drive.root());
}

TEST(DriveRoot, DefaultsToTheXdgDataDirectory) {
  TempDrive drive;  // puts the previous root back afterwards
  platform::setDriveRoot(QString());
  ScopedEnv dataHome("XDG_DATA_HOME", QFile::encodeName(drive.root()));
  EXPECT_EQ(platform::driveRoot(), drive.root() + QStringLiteral("/glimmerby/drive_c"));
}

TEST(GetWindowsDirectory, FillsTheBufferLikeWindows) {
  QString buffer(255, QLatin1Char(' '));
  ASSERT_EQ(platform::GetWindowsDirectory(buffer, 255), 10);
  EXPECT_EQ(buffer.left(11), QStringLiteral("C:\\WINDOWS").append(QChar(u'\0')));
  EXPECT_EQ(buffer.mid(11), QString(244, QLatin1Char(' ')));

  QString small(8, QLatin1Char('x'));
  EXPECT_EQ(platform::GetWindowsDirectory(small, 4), 3);
  EXPECT_EQ(small, QStringLiteral("C:\\").append(QChar(u'\0')).append(QStringLiteral("xxxx")));
}

}  // namespace
