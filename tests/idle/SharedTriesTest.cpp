// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher's box keeps its count of wrong passwords in the data file that
// the drive's settings name, the one the module's box reads, though the
// watcher never runs the module's start.
#include <gtest/gtest.h>

#include <QFile>

#include "main/PasswordTries.h"
#include "tests/support/DriveFixture.h"
#include "tools/idle/SharedTries.h"

namespace {

TEST(SharedTries, TheCountGoesToTheDataFileTheSettingsNameAndComesBackFromIt) {
  fixture::Drive drive;
  const idle::TriesStore tries = idle::dataFileTries();
  const QDateTime failed = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000);
  tries.store({3, failed});

  store::Database db = drive.db();
  const glim::PasswordTries stored = glim::ReadPasswordTries(db);
  EXPECT_EQ(stored.Failed, 3);
  EXPECT_EQ(stored.LastFailed, failed);
  EXPECT_FALSE(QFile::exists(drive.host(QStringLiteral("C:\\GLIMRBY.MDB")))) << "a stray data file at the drive's top";
  const std::optional<glim::PasswordTries> read = tries.read();
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->Failed, 3);
}

TEST(SharedTries, AnUnreadableDataFileReadsAsNoCount) {
  fixture::Drive drive;
  drive.withoutDatabase();
  EXPECT_FALSE(idle::dataFileTries().read().has_value());
}

}  // namespace
