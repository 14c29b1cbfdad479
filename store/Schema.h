// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one place that defines the database: tables, fields and the named
// indexes. The installation and the test fixtures both create files with it.
#include <QString>
#include <optional>

namespace SQLite {
class Database;
}

namespace store {

inline const QString kDatabaseFile = QStringLiteral("GLIMRBY.MDB");

// Creates every table and index in an empty database.
void createSchema(SQLite::Database& db);

// Creates a new database file at a host path with the schema and nothing else.
// Throws store::Error when the file exists already.
void createDatabaseFile(const QString& hostPath);

// Creates a table of the schema that a file from before it lacks; nothing
// when the file has it. A file that cannot be written throws
// store::WriteError, a name the schema lacks store::Error.
void createMissingTable(SQLite::Database& db, const QString& table);

// True for a field that holds a date and time (Messages.When). SQLite keeps
// it as text, so the store checks what is written to it.
bool isDateTimeField(const QString& table, const QString& field);

// The column that a named index of a table orders by, or nullopt when the
// table has no index of that name. SQLite's index names are global, so the
// engine's names are "<table>_<name>".
std::optional<QString> indexColumn(const QString& table, const QString& indexName);

}  // namespace store
