// Listing the drive with a wildcard and reading the start of a file.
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

TEST(FilesTest, TheStartOfAFileIsItsFirstBytesOrTheWholeOfAShortOne) {
  TempDrive drive;
  QByteArray big(70000, 'x');
  big.replace(64990, 20, "0123456789ABCDEFGHIJ");
  drive.write(QStringLiteral("WINDOWS/BIG.SCR"), big);
  drive.write(QStringLiteral("WINDOWS/SMALL.SCR"), QByteArray("SCRNSAVE:Small\0rest", 19));
  drive.write(QStringLiteral("WINDOWS/EMPTY.SCR"), "");

  const std::optional<QByteArray> start = platform::readFileStart(QStringLiteral("C:\\WINDOWS\\big.scr"), 65000);
  ASSERT_TRUE(start);
  EXPECT_EQ(start->size(), 65000);
  EXPECT_TRUE(start->endsWith("0123456789"));
  EXPECT_EQ(platform::readFileStart(QStringLiteral("C:\\WINDOWS\\SMALL.SCR"), 65000),
            QByteArray("SCRNSAVE:Small\0rest", 19));
  EXPECT_EQ(platform::readFileStart(QStringLiteral("C:\\WINDOWS\\EMPTY.SCR"), 65000), QByteArray());
  EXPECT_FALSE(platform::readFileStart(QStringLiteral("C:\\WINDOWS\\NOSUCH.SCR"), 65000));
  EXPECT_FALSE(platform::readFileStart(QStringLiteral("C:\\WINDOWS"), 65000)) << "a directory is no file";
}

}  // namespace
