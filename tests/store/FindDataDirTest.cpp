// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "store/FindDataDir.h"
#include "tests/support/DriveFixture.h"

namespace {

const QString kBcsavers = QStringLiteral("C:\\WINDOWS\\bcsavers.ini");

TEST(ReadDataDir, ReadsTheDirectoryTheInstallationWrote) {
  fixture::Drive drive;
  EXPECT_EQ(store::readDataDir(), QStringLiteral("C:\\GLIMMER"));
}

TEST(ReadDataDir, MissingFileSectionOrKeyGivesEmpty) {
  const std::pair<const char*, QByteArray> cases[] = {
      {"no section", QByteArray("[Other]\r\nDBDirectory=C:\\X\r\n")},
      {"no key", QByteArray("[Glimmerby]\r\nDataDir=C:\\X\r\n")},
      {"empty file", QByteArray()},
  };
  for (const auto& [name, content] : cases) {
    fixture::Drive drive;
    drive.file(kBcsavers, content);
    EXPECT_EQ(store::readDataDir(), QString()) << name;
  }
  fixture::Drive drive;
  drive.withoutBcsavers();
  EXPECT_EQ(store::readDataDir(), QString()) << "no file";
}

TEST(ReadDataDir, AQuotedDirectoryIsReadWithoutItsQuotes) {
  fixture::Drive drive;
  drive.file(kBcsavers, "[Glimmerby]\r\nDBDirectory=\"C:\\GLIMMER\"\r\n");
  EXPECT_EQ(store::readDataDir(), QStringLiteral("C:\\GLIMMER"));
}

TEST(ReadDataDir, KeepsAtMost127Characters) {
  const QString exact = QStringLiteral("C:\\") + QString(124, QLatin1Char('a'));
  const QString tooLong = QStringLiteral("C:\\") + QString(197, QLatin1Char('b'));
  fixture::Drive drive;
  drive.file(kBcsavers, "[Glimmerby]\r\nDBDirectory=" + exact.toUtf8() + "\r\n");
  EXPECT_EQ(store::readDataDir(), exact);
  drive.file(kBcsavers, "[Glimmerby]\r\nDBDirectory=" + tooLong.toUtf8() + "\r\n");
  EXPECT_EQ(store::readDataDir(), tooLong.left(127));
}

}  // namespace
