#include "store/Database.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <string>

#include "platform/system/Drive.h"
#include "store/Error.h"
#include "store/IdleConnection.h"
#include "store/RecordSet.h"
#include "store/Sql.h"

namespace store {

namespace {

// Long enough for the other process's transaction (one row, or a batch of a
// few hundred rows) to finish.
constexpr int kBusyTimeoutMs = 5000;

std::unique_ptr<SQLite::Database> openExisting(const QString& hostPath) {
  std::unique_ptr<SQLite::Database> db;
  try {
    db = std::make_unique<SQLite::Database>(hostPath.toStdString(), SQLite::OPEN_READWRITE, kBusyTimeoutMs);
  } catch (const SQLite::Exception& e) {
    throw Error("cannot open the database file " + hostPath.toStdString() + ": " + e.what());
  }
  try {
    sql::executeScript(*db, QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"));
    // SQLite reads the file only when asked; this makes a file that is not a
    // database fail here rather than at the first table.
    sql::fetchOne(*db, QStringLiteral("SELECT count(*) FROM sqlite_master"));
  } catch (const Error& e) {
    throw Error("cannot use the database file " + hostPath.toStdString() + ": " + e.what());
  }
  return db;
}

}  // namespace

Database::Database(std::unique_ptr<SQLite::Database> db, const QString& hostPath, bool keepIdle)
    : db_(std::move(db)), hostPath_(hostPath), keepIdle_(keepIdle) {}
Database::Database(Database&&) noexcept = default;
Database& Database::operator=(Database&&) noexcept = default;
Database::~Database() {
  if (keepIdle_) idle::keep(hostPath_, std::move(db_));
}

Database Database::open(const QString& windowsPath) {
  const std::optional<QString> hostPath = platform::toHostPath(windowsPath);
  if (!hostPath) throw Error("path not found: " + windowsPath.toStdString());
  std::unique_ptr<SQLite::Database> db = idle::take(*hostPath);
  if (!db) db = openExisting(*hostPath);
  return Database(std::move(db), *hostPath, true);
}

Database Database::openHost(const QString& hostPath) { return Database(openExisting(hostPath), hostPath, false); }

RecordSet Database::openRecordset(const QString& table) { return RecordSet(*this, table); }

void Database::begin() { sql::executeScript(*db_, QStringLiteral("BEGIN IMMEDIATE")); }

void Database::commit() { sql::executeScript(*db_, QStringLiteral("COMMIT")); }

void Database::rollback() { sql::executeScript(*db_, QStringLiteral("ROLLBACK")); }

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
