// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One text field of a table, read apart from a record set's row-by-row
// moves: every row's text streamed in natural order, or one row's text by its
// row id. A list can so show a large table without holding a copy of it.
// Null reads as the empty text. Every failure throws store::Error.
#include <QString>
#include <functional>
#include <optional>

namespace store {

class Database;

class TextColumn {
 public:
  // The table and the field as the file spells them (RecordSet::textColumn).
  TextColumn(Database& db, QString table, QString column);

  // Calls each with every row's id and text, in natural order.
  void forEach(const std::function<void(qint64 rowId, const QString& text)>& each) const;
  // The text of one row; none when there is no such row (any more).
  std::optional<QString> at(qint64 rowId) const;

 private:
  Database& db_;
  QString table_;
  QString column_;
};

}  // namespace store
