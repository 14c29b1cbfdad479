// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program opens and closes the database around every operation. With a
// WAL journal each fresh connection pays for setting up the shared-memory
// index and starts with a cold page cache (a row count then reads the whole
// index from the file). So the most recently closed connection is kept, idle
// and without any transaction, for the next open of the same file. An idle
// connection holds no lock that stops another connection or process from
// reading, writing or checkpointing, and the engine sees their changes.
#include <QString>
#include <memory>

namespace SQLite {
class Database;
}

namespace store::idle {

// The idle connection to hostPath, if there is one and the file it has open
// is still the file at that path (not deleted, renamed or replaced).
std::unique_ptr<SQLite::Database> take(const QString& hostPath);

// Keeps a connection that is done with for the next take; the connection
// kept before is closed. A connection inside a transaction is closed at once.
void keep(const QString& hostPath, std::unique_ptr<SQLite::Database> db);

}  // namespace store::idle
