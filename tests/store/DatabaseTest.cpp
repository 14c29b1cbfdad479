// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <SQLiteCpp/Database.h>

#include <QFile>
#include <chrono>
#include <future>
#include <thread>

#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "tests/support/DriveFixture.h"
#include "tests/support/ScratchMount.h"

namespace {

const QString kDatabase = QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB");
const QString kFileName = QStringLiteral("GLIMRBY.MDB");

TEST(DatabaseOpen, FindsTheFileWhateverTheCaseOfThePath) {
  fixture::Drive drive;
  store::Database db = store::Database::open(QStringLiteral("c:\\glimmer\\glimrby.mdb"));
  EXPECT_EQ(db.openRecordset(QStringLiteral("Params")).recordCount(), 1);
}

TEST(DatabaseOpen, NeverCreatesAFile) {
  fixture::Drive drive;
  drive.withoutDatabase();
  EXPECT_THROW(store::Database::open(kDatabase), store::Error);
  EXPECT_THROW(store::Database::open(QStringLiteral("\\GLIMRBY.MDB")), store::Error);
  EXPECT_FALSE(QFile::exists(drive.host(kDatabase)));
  EXPECT_FALSE(QFile::exists(drive.host(QStringLiteral("C:\\GLIMRBY.MDB"))));
}

TEST(DatabaseOpen, AnotherDriveIsPathNotFound) {
  fixture::Drive drive;
  try {
    store::Database::open(QStringLiteral("D:\\GLIMMER\\GLIMRBY.MDB"));
    FAIL() << "opened a file on drive D:";
  } catch (const store::Error& e) {
    EXPECT_STREQ(e.what(), "path not found: D:\\GLIMMER\\GLIMRBY.MDB");
  }
}

// Opening never writes to a file that is not a database: an empty one, which
// the engine would take for a new database, stays empty.
TEST(DatabaseOpen, AFileThatIsNotADatabaseFailsAtOpenAndStaysAsItWas) {
  for (const QByteArray& content : {QByteArray("Standard Jet DB, or so it says\n").repeated(200), QByteArray()}) {
    fixture::Drive drive;
    drive.withoutDatabase().file(kDatabase, content);
    EXPECT_THROW(store::Database::open(kDatabase), store::Error) << content.size() << " bytes";
    EXPECT_EQ(drive.read(kDatabase), content);
    EXPECT_FALSE(QFile::exists(drive.host(kDatabase) + QStringLiteral("-wal")));
  }
}

TEST(DatabaseOpen, AMissingTableIsNamedInTheError) {
  fixture::Drive drive;
  store::Database db = drive.db();
  try {
    db.openRecordset(QStringLiteral("Quotes"));
    FAIL() << "opened a table that does not exist";
  } catch (const store::Error& e) {
    EXPECT_STREQ(e.what(), "table not found: Quotes");
  }
}

TEST(DatabaseOpen, ANameIsNeverReadAsSql) {
  fixture::Drive drive;
  store::Database db = drive.db();
  EXPECT_THROW(db.openRecordset(QStringLiteral("Params\" WHERE 1; DROP TABLE \"Params")), store::Error);
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  EXPECT_THROW(params.field(QStringLiteral("Password\" FROM \"Params")), store::Error);
  EXPECT_EQ(db.openRecordset(QStringLiteral("Params")).recordCount(), 1);
}

TEST(DatabaseOpen, AReopenSeesWhatHappenedToTheFileMeanwhile) {
  fixture::Drive drive;
  drive.sayings({"old"});
  { SQLite::Database other(drive.host(kDatabase).toStdString(), SQLite::OPEN_READWRITE);
    other.exec("UPDATE Sayings SET Saying = 'changed elsewhere'"); }
  EXPECT_EQ(store::Database::open(kDatabase).openRecordset(QStringLiteral("Sayings")).field(QStringLiteral("Saying")),
            QVariant(QStringLiteral("changed elsewhere")));

  drive.withoutDatabase();
  EXPECT_THROW(store::Database::open(kDatabase), store::Error) << "a deleted file";
  store::createDatabaseFile(drive.host(kDatabase));
  EXPECT_EQ(store::Database::open(kDatabase).openRecordset(QStringLiteral("Params")).recordCount(), 0)
      << "a new file at the same path";
}

TEST(DatabaseOpen, ClosingAHostPathDatabaseLeavesNoJournalBeside) {
  fixture::Drive drive;
  const QString path = drive.host(kDatabase);
  {
    store::Database db = store::Database::openHost(path);
    store::RecordSet rows = db.openRecordset(QStringLiteral("Sayings"));
    rows.addNew();
    rows.update();
    EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
  }
  EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal"))) << "the file could not be moved on its own";
}

TEST(CreateDatabaseFile, RefusesAnExistingFile) {
  fixture::Drive drive;
  const QByteArray before = drive.read(kDatabase);
  EXPECT_THROW(store::createDatabaseFile(drive.host(kDatabase)), store::Error);
  EXPECT_EQ(drive.read(kDatabase), before);
}

TEST(CreateDatabaseFile, MakesEveryTableAndNamedIndex) {
  fixture::Drive drive;
  const QString path = drive.host(QStringLiteral("C:\\GLIMMER\\NEW.MDB"));
  store::createDatabaseFile(path);
  store::Database db = store::Database::openHost(path);
  for (const char* table : {"Params", "Messages", "Sayings", "Personal", "Savers"})
    EXPECT_EQ(db.openRecordset(QString::fromLatin1(table)).recordCount(), 0) << table;
  const std::pair<const char*, const char*> indexes[] = {
      {"Sayings", "Saying"}, {"Sayings", "RecNum"}, {"Personal", "Saying"},
      {"Personal", "RecNum"}, {"Savers", "RecNum"}, {"Savers", "Savers"},
  };
  for (const auto& [table, index] : indexes) {
    store::RecordSet rows = db.openRecordset(QString::fromLatin1(table));
    EXPECT_NO_THROW(rows.setIndex(QString::fromLatin1(index))) << table << " " << index;
  }
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  EXPECT_THROW(params.setIndex(QStringLiteral("RecNum")), store::Error);
}

// The data directory on a disk that can only be read: a read-only mount, or a
// full one. The file opens and reads as it stands, a write fails as a write,
// and the file is as it was.
TEST(DatabaseOpen, AFileOnADiskThatCanOnlyBeReadIsReadAndRefusesWrites) {
  for (const char* fault : {"read-only", "full"}) {
    fixture::Drive drive;
    drive.messageCount(3);
    const QByteArray before = drive.read(kDatabase);
    fixture::ScratchMount disk(drive.host(QStringLiteral("C:\\GLIMMER")), 512 * 1024, {{kFileName, before}});
    if (!disk.available()) GTEST_SKIP() << qPrintable(disk.reason());
    ASSERT_TRUE(QString::fromLatin1(fault) == QLatin1String("full") ? disk.fill() : disk.makeReadOnly())
        << qPrintable(disk.reason());

    store::Database db = store::Database::open(kDatabase);
    store::RecordSet messages = db.openRecordset(QStringLiteral("Messages"));
    EXPECT_EQ(messages.recordCount(), 3) << fault;
    EXPECT_EQ(messages.field(QStringLiteral("From")), QVariant(QStringLiteral("Visitor 1"))) << fault;
    messages.addNew();
    messages.setField(QStringLiteral("From"), QStringLiteral("Ann"));
    EXPECT_THROW(messages.update(), store::WriteError) << fault;
    EXPECT_EQ(messages.recordCount(), 3) << fault;
    EXPECT_EQ(drive.read(kDatabase), before) << fault;
  }
}

TEST(DatabaseBatch, AFailureRollsTheWholeBatchBack) {
  fixture::Drive drive;
  drive.sayings({QStringLiteral("one")});
  store::Database db = drive.db();
  EXPECT_THROW(db.batch([&] {
    store::RecordSet rows = db.openRecordset(QStringLiteral("Sayings"));
    rows.addNew();
    rows.setField(QStringLiteral("Saying"), QStringLiteral("two"));
    rows.update();
    rows.setField(QStringLiteral("NoSuchField"), 1);
  }),
               store::Error);
  EXPECT_EQ(db.openRecordset(QStringLiteral("Sayings")).recordCount(), 1);
  EXPECT_NO_THROW(db.batch([] {}));
}

TEST(DatabaseConcurrency, ASecondConnectionWritesWhileTheFirstReads) {
  fixture::Drive drive;
  drive.messageCount(2);
  store::Database reader = drive.db();
  store::Database writer = drive.db();

  reader.sqlite().exec("BEGIN");
  store::RecordSet seen = reader.openRecordset(QStringLiteral("Messages"));
  ASSERT_EQ(seen.recordCount(), 2);

  store::RecordSet added = writer.openRecordset(QStringLiteral("Messages"));
  added.addNew();
  added.setField(QStringLiteral("From"), QStringLiteral("Visitor"));
  EXPECT_NO_THROW(added.update());
  EXPECT_EQ(added.recordCount(), 3);

  EXPECT_EQ(seen.recordCount(), 2) << "the reader keeps its snapshot until it ends";
  reader.commit();
  EXPECT_EQ(seen.recordCount(), 3);
}

// Another program writing the file (in the rollback journal's mode its lock
// keeps readers out too) holds it for a moment: the open and the first read
// wait for it instead of failing at once.
TEST(DatabaseConcurrency, AnOpenWaitsForAnotherConnectionsLock) {
  fixture::Drive drive;
  const std::string path = drive.host(kDatabase).toStdString();
  SQLite::Database(path, SQLite::OPEN_READWRITE).exec("PRAGMA journal_mode=DELETE");
  std::promise<void> locked;
  std::thread holder([&] {
    SQLite::Database db(path, SQLite::OPEN_READWRITE);
    db.exec("BEGIN EXCLUSIVE");
    locked.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    db.exec("COMMIT");
  });
  locked.get_future().wait();
  try {
    store::Database db = store::Database::open(kDatabase);
    EXPECT_EQ(db.openRecordset(QStringLiteral("Params")).recordCount(), 1);
  } catch (const store::Error& e) {
    ADD_FAILURE() << e.what();
  }
  holder.join();
}

}  // namespace
