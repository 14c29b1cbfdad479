// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The SQL plumbing of the store: quoting names, binding values and reading
// rows. Every engine exception is turned into store::Error here, so the rest
// of the store never sees SQLiteCpp's own exceptions.
//
// Parameters bind as: null → NULL; integers and booleans (True = -1) →
// INTEGER; floating point → REAL; QString → TEXT (UTF-8); QDateTime → local
// "YYYY-MM-DD HH:MM:SS" TEXT; QByteArray → BLOB. Other types throw.
// Results read back as qint64, double, QString, QByteArray or Null.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>

namespace SQLite {
class Database;
}

namespace store::sql {

// A name as an SQL identifier: in double quotes, inner quotes doubled.
QString quoted(const QString& name);

// One result row: column names and their values.
struct Row {
  QStringList names;
  QVariantList values;
};

// Runs a query and returns its first row, if any.
std::optional<Row> fetchOne(SQLite::Database& db, const QString& query, const QVariantList& params = {});
// Runs a query and calls each with the values of every row it returns, in
// turn; the list is reused from row to row.
void forEachRow(SQLite::Database& db, const QString& query, const std::function<void(const QVariantList&)>& each);
// The names of the columns a query returns, without running it.
QStringList columnNames(SQLite::Database& db, const QString& query);
// Runs one statement that writes (transaction control included); returns the
// number of rows it changed. A refusal to write (a read-only file, a full
// disk, a lock held past the wait, an I/O error) throws store::WriteError.
int execute(SQLite::Database& db, const QString& statement, const QVariantList& params = {});
// Runs SQL without parameters (pragmas, schema, transaction control).
void executeScript(SQLite::Database& db, const QString& script);

}  // namespace store::sql
