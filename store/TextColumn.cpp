// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/TextColumn.h"

#include "store/Database.h"
#include "store/RecordSet.h"
#include "store/Sql.h"

namespace store {

// Reads one text column through rowid queries built from the stored names at each call; the
// Database is held by reference, so it must outlive this object.
TextColumn::TextColumn(Database& db, QString table, QString column)
    : db_(db), table_(std::move(table)), column_(std::move(column)) {}

void TextColumn::forEach(const std::function<void(qint64 rowId, const QString& text)>& each) const {
  sql::forEachRow(db_.sqlite(),
                  QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY rowid").arg(sql::quoted(column_), sql::quoted(table_)),
                  [&](const QVariantList& values) { each(values.at(0).toLongLong(), toText(values.at(1))); });
}

std::optional<QString> TextColumn::at(qint64 rowId) const {
  // Only the row id can be bound as a parameter; table and column names are identifiers, so they
  // are spliced in quoted.
  const std::optional<sql::Row> row = sql::fetchOne(
      db_.sqlite(), QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(sql::quoted(column_), sql::quoted(table_)),
      {rowId});
  if (!row) return std::nullopt;
  return toText(row->values.at(0));
}

}  // namespace store
