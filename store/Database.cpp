// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <QUrl>
#include <string>

#include "platform/system/DatabaseJournals.h"
#include "platform/system/Drive.h"
#include "store/Error.h"
#include "store/IdleConnection.h"
#include "store/RecordSet.h"
#include "store/Schema.h"
#include "store/Sql.h"

namespace store {

namespace {

struct Connection {
  std::unique_ptr<SQLite::Database> db;
  bool asItStands = false;  // read-only, without locks: see openAsItStands
};

// Settings of the connection alone; none of them writes to the file. Full
// sync keeps a stored message through a crash; secure delete zeroes what a
// write frees, so that an overwritten password does not stay readable.
void configure(SQLite::Database& db) {
  sql::executeScript(db, QStringLiteral("PRAGMA synchronous=FULL; PRAGMA secure_delete=ON;"));
}

// The first read of the file. A file that is not a database fails here rather
// than at the first table, and so does an empty file, which the engine would
// take for a new database and write to.
void requireDatabase(SQLite::Database& db) {
  const std::optional<sql::Row> pages = sql::fetchOne(db, QStringLiteral("PRAGMA page_count"));
  if (!pages || pages->values.at(0).toLongLong() == 0) throw Error("the file is empty");
  sql::fetchOne(db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
}

// The ways a first read fails when the engine cannot set up its journal's
// files beside the database: a read-only directory or mount, a full disk.
bool cannotSetUpReading(int code) {
  switch (code & 0xFF) {
    case SQLITE_CANTOPEN:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_PERM:
      return true;
    default:
      return false;
  }
}

// A database in WAL mode is read through its -wal and -shm files, which the
// engine cannot create in a read-only directory or on a full disk. When the
// journals hold nothing, the file alone is the whole database, and it is read
// as it stands: immutable, read-only, without locks. Such a connection never
// sees a later change, so it is never kept idle.
std::unique_ptr<SQLite::Database> openAsItStands(const QString& hostPath) {
  const QByteArray uri = "file:" + QUrl::toPercentEncoding(hostPath, "/") + "?immutable=1";
  auto db = std::make_unique<SQLite::Database>(uri.toStdString(), SQLite::OPEN_READONLY | SQLite::OPEN_URI);
  configure(*db);
  requireDatabase(*db);
  return db;
}

// A file not yet in WAL mode is switched where it can be written. Where the
// switch fails (its directory is read-only), the file keeps its mode and can
// still be read.
void preferWal(SQLite::Database& db) {
  if (sqlite3_db_readonly(db.getHandle(), "main") != 0) return;
  const std::optional<sql::Row> mode = sql::fetchOne(db, QStringLiteral("PRAGMA journal_mode"));
  if (mode && mode->values.at(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0) return;
  try {
    sql::executeScript(db, QStringLiteral("PRAGMA journal_mode=WAL"));
  } catch (const Error&) {
    // Reading works in the file's own mode; a write reports its own failure.
  }
}

// The wait for another process's lock holds from the first read on: a file
// that another process is writing to at that moment is waited for too.
Connection openExisting(const QString& hostPath, std::chrono::milliseconds wait) {
  const std::string where = hostPath.toStdString();
  Connection connection;
  try {
    connection.db =
        std::make_unique<SQLite::Database>(where, SQLite::OPEN_READWRITE, static_cast<int>(wait.count()));
  } catch (const SQLite::Exception& e) {
    throw Error("cannot open the database file " + where + ": " + e.what());
  }
  try {
    configure(*connection.db);
    requireDatabase(*connection.db);
  } catch (const Error& e) {
    const int code = sqlite3_errcode(connection.db->getHandle());
    connection.db.reset();
    if (!cannotSetUpReading(code) || !platform::journalsHoldNothing(hostPath))
      throw Error("cannot use the database file " + where + ": " + e.what());
    try {
      return {openAsItStands(hostPath), true};
    } catch (const std::exception& again) {
      throw Error("cannot read the database file " + where + ": " + again.what());
    }
  }
  preferWal(*connection.db);
  return connection;
}

}  // namespace

Database::Database(std::unique_ptr<SQLite::Database> db, const QString& hostPath, bool keepIdle)
    : db_(std::move(db)), hostPath_(hostPath), keepIdle_(keepIdle) {}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() {
  if (keepIdle_) idle::keep(hostPath_, std::move(db_));
}

Database Database::open(const QString& windowsPath, std::chrono::milliseconds writeWait) {
  const std::optional<QString> hostPath = platform::toHostPath(windowsPath);
  if (!hostPath) throw Error("path not found: " + windowsPath.toStdString());
  Connection connection{idle::take(*hostPath), false};
  if (connection.db) {
    connection.db->setBusyTimeout(static_cast<int>(writeWait.count()));
  } else {
    connection = openExisting(*hostPath, writeWait);
  }
  return Database(std::move(connection.db), *hostPath, !connection.asItStands);
}

Database Database::openHost(const QString& hostPath) {
  Connection connection = openExisting(hostPath, kWriteWait);
  return Database(std::move(connection.db), hostPath, false);
}

RecordSet Database::openRecordset(const QString& table) { return RecordSet(*this, table); }

std::optional<QString> Database::tableName(const QString& table) {
  const std::optional<sql::Row> found = sql::fetchOne(
      *db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE"),
      {table});
  if (!found) return std::nullopt;
  return found->values.at(0).toString();
}

void Database::addMissingTable(const QString& table) { createMissingTable(*db_, table); }

void Database::begin() { sql::execute(*db_, QStringLiteral("BEGIN IMMEDIATE")); }

void Database::commit() { sql::execute(*db_, QStringLiteral("COMMIT")); }

void Database::rollback() { sql::executeScript(*db_, QStringLiteral("ROLLBACK")); }

bool Database::checkpoint() {
  const std::optional<sql::Row> result = sql::fetchOne(*db_, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
  return result && result->values.at(0).toInt() == 0;
}

void Database::abandonTransaction() noexcept {
  if (sqlite3_get_autocommit(db_->getHandle()) != 0) return;
  try {
    rollback();
  } catch (const Error&) {
    // The connection rolls back by itself when it closes.
  }
}

SQLite::Database& Database::sqlite() { return *db_; }

}  // namespace store
