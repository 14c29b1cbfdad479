// SPDX-License-Identifier: GPL-3.0-or-later
// Listing the drive with a wildcard.
#include <gtest/gtest.h>

#include "platform/system/Files.h"
#include "tests/platform_core/TempDrive.h"

namespace {

using testing_core::TempDrive;

QStringList sorted(QStringList names) {
  names.sort();
  return names;
}

TEST(FilesTest, AWildcardListsTheMatchingFilesIgnoringCaseAndNoDirectories) {
  TempDrive drive;
  drive.write(QStringLiteral("WINDOWS/STARS.SCR"), "stars");
  drive.write(QStringLiteral("WINDOWS/lower.scr"), "lower");
  drive.write(QStringLiteral("WINDOWS/NOTES.TXT"), "notes");
  drive.write(QStringLiteral("WINDOWS/SCR"), "no extension");
  drive.write(QStringLiteral("WINDOWS/FOLDER.SCR/INSIDE.SCR"), "inside");

  EXPECT_EQ(sorted(platform::listFiles(QStringLiteral("C:\\WINDOWS\\*.SCR"))),
            (QStringList{QStringLiteral("STARS.SCR"), QStringLiteral("lower.scr")}));
  EXPECT_EQ(sorted(platform::listFiles(QStringLiteral("c:/windows/*.scr"))),
            sorted(platform::listFiles(QStringLiteral("C:\\WINDOWS\\*.SCR"))));
  EXPECT_EQ(platform::listFiles(QStringLiteral("C:\\WINDOWS\\?OTES.*")), QStringList{QStringLiteral("NOTES.TXT")});
  EXPECT_TRUE(platform::listFiles(QStringLiteral("C:\\NOSUCH\\*.SCR")).isEmpty());
  EXPECT_TRUE(platform::listFiles(QStringLiteral("D:\\WINDOWS\\*.SCR")).isEmpty());
  EXPECT_TRUE(platform::listFiles(QStringLiteral("C:\\WINDOWS\\")).isEmpty());
}

}  // namespace
