// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The database access layer: the operations the program uses, over SQLite.
// Values are always bound and names always quoted. Each write is its own
// transaction; a batch is one. WAL journal, a wait for another process's
// write lock instead of failing at once, full sync, and freed content zeroed.
// A file that can only be read (a read-only directory or mount, a full disk)
// is read as it stands, and its writes fail with store::WriteError.
#include <QString>
#include <QVariant>
#include <chrono>
#include <memory>
#include <optional>

namespace SQLite {
class Database;
}

namespace store {

class RecordSet;

// How long a read or a write waits for another process's lock before it
// gives up.
inline constexpr std::chrono::milliseconds kWriteWait{5000};

class Database {
 public:
  // Opens an existing database file by its Windows path (shared, read and
  // write where the file can be written, else read-only). Never creates or
  // changes a file on opening: a missing file, another drive, or a file that
  // is not a database (an empty one included) throws store::Error. The
  // program opens the file around every operation, so closing (the
  // destructor) leaves the connection idle for the next open of the same
  // file (IdleConnection.h). writeWait: how long the reads and writes of this
  // use of the file wait for another process's lock.
  static Database open(const QString& windowsPath, std::chrono::milliseconds writeWait = kWriteWait);
  // Opens by host path (tools and tests). Closing closes the file for good:
  // the journal is written back and removed, so the file can be moved.
  static Database openHost(const QString& hostPath);

  Database(Database&&) noexcept;
  Database& operator=(Database&&) noexcept;
  ~Database();

  // Opens a table as a table-type record set; the current row is the first
  // row in natural (insertion) order. A missing table throws.
  RecordSet openRecordset(const QString& table);
  // The table's name as the file spells it, ignoring letter case; none when
  // the file lacks it (one from before a table was added).
  std::optional<QString> tableName(const QString& table);
  // Adds a table of the schema that the file lacks (Schema.h).
  void addMissingTable(const QString& table);

  // Runs fn inside one transaction (renumbering and other batches); an
  // exception from fn rolls the transaction back and passes on.
  template <class Fn>
  void batch(Fn&& fn);
  // begin takes the write lock at once, so that a batch never fails half-way
  // because another process wrote between its reads and its writes.
  void begin();
  void commit();
  void rollback();

  // Copies the write-ahead log into the file and empties it, so that no page
  // a write replaced lives on in the log or the file (after a password
  // change). False when another connection's read kept it from finishing.
  bool checkpoint();

  SQLite::Database& sqlite();

 private:
  Database(std::unique_ptr<SQLite::Database> db, const QString& hostPath, bool keepIdle);
  // Ends a failed batch; the batch's own error is the one worth reporting, so
  // a failure here is not raised.
  void abandonTransaction() noexcept;
  std::unique_ptr<SQLite::Database> db_;
  QString hostPath_;
  bool keepIdle_ = false;
};

template <class Fn>
void Database::batch(Fn&& fn) {
  begin();
  try {
    fn();
  } catch (...) {
    abandonTransaction();
    throw;
  }
  commit();
}

}  // namespace store
