// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/IdleConnection.h"

#include <SQLiteCpp/Database.h>
#include <sqlite3.h>

#include <mutex>

namespace store::idle {

namespace {

bool fileHasMoved(SQLite::Database& db) {
  int moved = 0;
  return sqlite3_file_control(db.getHandle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK || moved != 0;
}

// A connection whose file is gone closes without a checkpoint: closing
// normally would delete the "-wal" and "-shm" files by name, and those names
// may belong to a new file at the same path by now.
void discard(std::unique_ptr<SQLite::Database> db) {
  if (db && fileHasMoved(*db)) sqlite3_db_config(db->getHandle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

struct Idle {
  ~Idle() { discard(std::move(db)); }
  std::mutex mutex;
  QString hostPath;
  std::unique_ptr<SQLite::Database> db;
};

Idle& idle() {
  static Idle instance;
  return instance;
}

}  // namespace

std::unique_ptr<SQLite::Database> take(const QString& hostPath) {
  std::unique_ptr<SQLite::Database> db;
  {
    std::lock_guard<std::mutex> lock(idle().mutex);
    if (idle().hostPath != hostPath) return nullptr;
    db = std::move(idle().db);
  }
  if (db && fileHasMoved(*db)) {
    discard(std::move(db));
    return nullptr;
  }
  return db;
}

void keep(const QString& hostPath, std::unique_ptr<SQLite::Database> db) {
  if (!db) return;
  if (sqlite3_get_autocommit(db->getHandle()) == 0) return discard(std::move(db));
  std::unique_ptr<SQLite::Database> previous;
  {
    std::lock_guard<std::mutex> lock(idle().mutex);
    previous = std::move(idle().db);
    idle().db = std::move(db);
    idle().hostPath = hostPath;
  }
  discard(std::move(previous));
}

}  // namespace store::idle
