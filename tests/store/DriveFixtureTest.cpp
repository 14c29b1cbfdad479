// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/system/Drive.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"
#include "tests/support/DriveFixture.h"

namespace {

QStringList column(store::Database db, const QString& table, const QString& field) {
  QStringList values;
  for (store::RecordSet rows = db.openRecordset(table); rows.hasCurrent(); rows.moveNext())
    values.append(store::toText(rows.field(field)));
  return values;
}

TEST(DriveFixture, LaysOutTheDriveAndRestoresTheRootAfterwards) {
  const QString before = platform::driveRoot();
  QString root;
  {
    fixture::Drive drive;
    root = drive.root();
    EXPECT_EQ(platform::driveRoot(), QDir(root).absolutePath());
    EXPECT_TRUE(QFile::exists(drive.host(QStringLiteral("C:\\WINDOWS\\system.ini"))));
    EXPECT_TRUE(QFile::exists(drive.host(QStringLiteral("C:\\WINDOWS\\WIN.INI"))));
    EXPECT_TRUE(drive.read(QStringLiteral("C:\\WINDOWS\\bcsavers.ini")).contains("DBDirectory=C:\\GLIMMER"));
  }
  EXPECT_EQ(platform::driveRoot(), before);
  EXPECT_FALSE(QDir(root).exists());
}

TEST(DriveFixture, StartsWithTheDefaultParamsRowAndEmptyTables) {
  fixture::Drive drive;
  store::Database db = drive.db();
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  EXPECT_EQ(params.recordCount(), 1);
  EXPECT_EQ(store::toText(params.field(QStringLiteral("ComboSelect"))), QStringLiteral("(Random)"));
  EXPECT_EQ(store::toInt16(params.field(QStringLiteral("QuipType"))), 1);
  EXPECT_EQ(store::toInt16(params.field(QStringLiteral("UsePassword"))), 0);
  for (const char* table : {"Messages", "Sayings", "Personal", "Savers"})
    EXPECT_EQ(db.openRecordset(QString::fromLatin1(table)).recordCount(), 0) << table;
}

TEST(DriveFixture, ParamsEditsTheOneRow) {
  fixture::Drive drive;
  drive.params({.StaticText = QStringLiteral("Carpe diem"), .Position = 2});
  EXPECT_EQ(column(drive.db(), QStringLiteral("Params"), QStringLiteral("StaticText")),
            QStringList{QStringLiteral("Carpe diem")});
  EXPECT_EQ(column(drive.db(), QStringLiteral("Params"), QStringLiteral("Position")), QStringList{"2"});
}

TEST(DriveFixture, TextTablesAreReplacedAndNumberedFromOne) {
  fixture::Drive drive;
  drive.sayings({"old"}).sayings({"one", "two"}).personal({"mine"}).savers({"STARS.SCR", "MAZE.SCR"});
  EXPECT_EQ(column(drive.db(), QStringLiteral("Sayings"), QStringLiteral("Saying")), (QStringList{"one", "two"}));
  EXPECT_EQ(column(drive.db(), QStringLiteral("Sayings"), QStringLiteral("RecNum")), (QStringList{"1", "2"}));
  EXPECT_EQ(column(drive.db(), QStringLiteral("Personal"), QStringLiteral("Saying")), QStringList{"mine"});
  EXPECT_EQ(column(drive.db(), QStringLiteral("Savers"), QStringLiteral("SaverFile")),
            (QStringList{"STARS.SCR", "MAZE.SCR"}));
  EXPECT_EQ(column(drive.db(), QStringLiteral("Savers"), QStringLiteral("RecNum")), (QStringList{"1", "2"}));
}

TEST(DriveFixture, MessagesKeepTheirFields) {
  fixture::Drive drive;
  drive.messages({{"Anna", "2024-05-06 07:08:09", "Hi"}});
  EXPECT_EQ(column(drive.db(), QStringLiteral("Messages"), QStringLiteral("When")),
            QStringList{"2024-05-06 07:08:09"});
  drive.messageCount(5);
  EXPECT_EQ(drive.db().openRecordset(QStringLiteral("Messages")).recordCount(), 5);
}

TEST(DriveFixture, RemovesTheDatabaseAndTheIni) {
  fixture::Drive drive;
  drive.withoutDatabase().withoutBcsavers();
  EXPECT_FALSE(QFile::exists(drive.host(QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB"))));
  EXPECT_FALSE(QFile::exists(drive.host(QStringLiteral("C:\\WINDOWS\\bcsavers.ini"))));
  EXPECT_THROW(drive.db(), store::Error);
}

TEST(DriveFixture, WritesFilesIntoNewDirectories) {
  fixture::Drive drive;
  drive.file(QStringLiteral("C:\\TOOLS\\SUB\\a.txt"), "text");
  EXPECT_EQ(drive.read(QStringLiteral("c:\\tools\\sub\\A.TXT")), QByteArray("text"));
}

}  // namespace
