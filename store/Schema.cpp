// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

#include <QStringList>
#include <array>
#include <memory>
#include <string>

#include "store/Error.h"
#include "store/Sql.h"

namespace store {

namespace {

struct Table {
  QString name;
  QStringList columns;  // "name TYPE"
};

struct NamedIndex {
  QString table;
  QString name;
  QString column;
};

const std::array<Table, 6> kTables = {{
    {QStringLiteral("Params"),
     {QStringLiteral("ComboSelect TEXT"), QStringLiteral("UsePassword INTEGER"), QStringLiteral("TakeMessages INTEGER"),
      QStringLiteral("QuipType INTEGER"), QStringLiteral("PersonalMsg INTEGER"), QStringLiteral("StaticText TEXT"),
      QStringLiteral("MessageText TEXT"), QStringLiteral("Position INTEGER"), QStringLiteral("Password TEXT")}},
    {QStringLiteral("Messages"),
     {QStringLiteral("From TEXT"), QStringLiteral("When TEXT"), QStringLiteral("Message TEXT")}},
    {QStringLiteral("Sayings"), {QStringLiteral("Saying TEXT"), QStringLiteral("RecNum INTEGER")}},
    {QStringLiteral("Personal"), {QStringLiteral("Saying TEXT"), QStringLiteral("RecNum INTEGER")}},
    {QStringLiteral("Savers"), {QStringLiteral("SaverFile TEXT"), QStringLiteral("RecNum INTEGER")}},
    // One row: the wrong passwords given in a row, and when the last was
    // given (seconds since 1970, UTC), so that the wait they earn outlives
    // the process that counted them.
    {QStringLiteral("PasswordTries"), {QStringLiteral("Failed INTEGER"), QStringLiteral("LastFailed INTEGER")}},
}};

const std::array<NamedIndex, 6> kIndexes = {{
    {QStringLiteral("Sayings"), QStringLiteral("Saying"), QStringLiteral("Saying")},
    {QStringLiteral("Sayings"), QStringLiteral("RecNum"), QStringLiteral("RecNum")},
    {QStringLiteral("Personal"), QStringLiteral("Saying"), QStringLiteral("Saying")},
    {QStringLiteral("Personal"), QStringLiteral("RecNum"), QStringLiteral("RecNum")},
    {QStringLiteral("Savers"), QStringLiteral("RecNum"), QStringLiteral("RecNum")},
    {QStringLiteral("Savers"), QStringLiteral("Savers"), QStringLiteral("SaverFile")},
}};

QString createTable(const Table& table, const QString& ifMissing = QString()) {
  QStringList columns;
  for (const QString& column : table.columns) {
    const QStringList parts = column.split(QLatin1Char(' '));
    columns.append(sql::quoted(parts.at(0)) + QLatin1Char(' ') + parts.at(1));
  }
  return QStringLiteral("CREATE TABLE %1%2 (%3);")
      .arg(ifMissing, sql::quoted(table.name), columns.join(QStringLiteral(", ")));
}

QString createIndex(const NamedIndex& index) {
  return QStringLiteral("CREATE INDEX %1 ON %2 (%3);")
      .arg(sql::quoted(index.table + QLatin1Char('_') + index.name), sql::quoted(index.table),
           sql::quoted(index.column));
}

// Fails when the path names an existing file: it opens read-only, which never
// creates one.
void requireNoFile(const QString& hostPath) {
  bool exists = false;
  try {
    SQLite::Database probe(hostPath.toStdString(), SQLite::OPEN_READONLY);
    exists = true;
  } catch (const SQLite::Exception&) {
    exists = false;
  }
  if (exists) throw Error("the database file exists already: " + hostPath.toStdString());
}

}  // namespace

void createSchema(SQLite::Database& db) {
  QString script;
  for (const Table& table : kTables) script += createTable(table);
  for (const NamedIndex& index : kIndexes) script += createIndex(index);
  try {
    SQLite::Transaction transaction(db, SQLite::TransactionBehavior::IMMEDIATE);
    sql::executeScript(db, script);
    transaction.commit();
  } catch (const SQLite::Exception& e) {
    throw Error(std::string("cannot create the tables: ") + e.what());
  }
}

void createDatabaseFile(const QString& hostPath) {
  requireNoFile(hostPath);
  std::unique_ptr<SQLite::Database> db;
  try {
    db = std::make_unique<SQLite::Database>(hostPath.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
  } catch (const SQLite::Exception& e) {
    throw Error("cannot create the database file " + hostPath.toStdString() + ": " + e.what());
  }
  sql::executeScript(*db, QStringLiteral("PRAGMA journal_mode=WAL;"));
  createSchema(*db);
}

void createMissingTable(SQLite::Database& db, const QString& table) {
  for (const Table& defined : kTables) {
    if (defined.name.compare(table, Qt::CaseInsensitive) != 0) continue;
    sql::execute(db, createTable(defined, QStringLiteral("IF NOT EXISTS ")));
    return;
  }
  throw Error("no table named " + table.toStdString() + " in the schema");
}

bool isDateTimeField(const QString& table, const QString& field) {
  return table.compare(QLatin1String("Messages"), Qt::CaseInsensitive) == 0 &&
         field.compare(QLatin1String("When"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> indexColumn(const QString& table, const QString& indexName) {
  for (const NamedIndex& index : kIndexes) {
    if (index.table.compare(table, Qt::CaseInsensitive) == 0 &&
        index.name.compare(indexName, Qt::CaseInsensitive) == 0)
      return index.column;
  }
  return std::nullopt;
}

}  // namespace store
