// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/RecordSet.h"

#include <string>

#include "store/Database.h"
#include "store/Error.h"
#include "store/Schema.h"
#include "store/Sql.h"

namespace store {

namespace {

const QString kRowId = QStringLiteral("rowid");

std::string text(const QString& s) { return s.toStdString(); }

}  // namespace

RecordSet::RecordSet(Database& db, const QString& table) : db_(db) {
  const std::optional<QString> found = db_.tableName(table);
  if (!found) throw Error("table not found: " + text(table));
  table_ = *found;
  // Preparing the query gives its column names without reading the table.
  columns_ = sql::columnNames(db_.sqlite(), QStringLiteral("SELECT * FROM %1").arg(sql::quoted(table_)));
  moveFirst();
}

QString RecordSet::columnName(const QString& field) const {
  for (const QString& column : columns_) {
    if (column.compare(field, Qt::CaseInsensitive) == 0) return column;
  }
  throw Error("unknown field: " + text(table_) + "." + text(field));
}

TextColumn RecordSet::textColumn(const QString& field) const { return TextColumn(db_, table_, columnName(field)); }

void RecordSet::requireCurrent() const {
  if (!hasCurrent()) throw Error("no current record in " + text(table_));
}

void RecordSet::setIndex(const QString& indexName) {
  const std::optional<QString> column = indexColumn(table_, indexName);
  if (!column) throw Error("no index named " + text(indexName) + " on " + text(table_));
  indexColumn_ = columnName(*column);
}

std::optional<qint64> RecordSet::fetch(const Condition& condition, Direction direction) {
  const QString order = direction == Direction::Forward ? QString() : QStringLiteral(" DESC");
  QString orderBy = kRowId + order;
  if (!indexColumn_.isEmpty()) orderBy.prepend(sql::quoted(indexColumn_) + order + QStringLiteral(", "));
  const QString where = condition.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition.where;
  const std::optional<sql::Row> row = sql::fetchOne(
      db_.sqlite(),
      QStringLiteral("SELECT rowid, * FROM %1%2 ORDER BY %3 LIMIT 1").arg(sql::quoted(table_), where, orderBy),
      condition.params);
  if (!row) return std::nullopt;
  row_.clear();
  for (int i = 1; i < row->names.size(); ++i) row_[row->names.at(i)] = row->values.at(i);
  current_ = anchor_ = row->values.at(0).toLongLong();
  eof_ = bof_ = false;
  return current_;
}

std::vector<RecordSet::Condition> RecordSet::beyondAnchor(Direction direction) const {
  const bool forward = direction == Direction::Forward;
  const QVariant rowid = *anchor_;
  const QString after = forward ? QStringLiteral(" > ") : QStringLiteral(" < ");
  if (indexColumn_.isEmpty()) return {{kRowId + after + QStringLiteral("?1"), {rowid}}};
  // First the rows with the same key (an index seek on key and rowid, however
  // many ties there are), then the next key. Nulls sort first, and a
  // comparison with Null is never true, so they are asked for on their own.
  const QString column = sql::quoted(indexColumn_);
  const QVariant key = row_.at(indexColumn_);
  if (key.isNull()) {
    const Condition sameKey{column + QStringLiteral(" IS NULL AND rowid") + after + QStringLiteral("?1"), {rowid}};
    if (!forward) return {sameKey};
    return {sameKey, {column + QStringLiteral(" IS NOT NULL"), {}}};
  }
  const Condition sameKey{column + QStringLiteral(" = ?1 AND rowid") + after + QStringLiteral("?2"), {key, rowid}};
  const Condition nextKey{column + after + QStringLiteral("?1"), {key}};
  if (forward) return {sameKey, nextKey};
  return {sameKey, nextKey, {column + QStringLiteral(" IS NULL"), {}}};
}

void RecordSet::leaveRows(Direction direction) {
  current_.reset();
  anchor_.reset();
  row_.clear();
  eof_ = direction == Direction::Forward;
  bof_ = direction == Direction::Backward;
}

void RecordSet::moveToEnd(Direction direction) {
  cancelUpdate();
  if (fetch({}, direction)) return;
  leaveRows(direction);
  eof_ = bof_ = true;
}

void RecordSet::moveFirst() { moveToEnd(Direction::Forward); }

void RecordSet::moveLast() { moveToEnd(Direction::Backward); }

void RecordSet::moveNext() {
  if (eof_) throw Error("no current record: " + text(table_) + " is past its last row");
  if (bof_) return moveFirst();
  cancelUpdate();
  for (const Condition& condition : beyondAnchor(Direction::Forward)) {
    if (fetch(condition, Direction::Forward)) return;
  }
  leaveRows(Direction::Forward);
}

void RecordSet::movePrevious() {
  if (bof_) throw Error("no current record: " + text(table_) + " is before its first row");
  if (eof_) return moveLast();
  cancelUpdate();
  for (const Condition& condition : beyondAnchor(Direction::Backward)) {
    if (fetch(condition, Direction::Backward)) return;
  }
  leaveRows(Direction::Backward);
}

void RecordSet::seek(const QVariant& key) {
  if (indexColumn_.isEmpty()) throw Error("seek on " + text(table_) + " without a current index");
  cancelUpdate();
  const QString column = sql::quoted(indexColumn_);
  const Condition equal = key.isNull() ? Condition{column + QStringLiteral(" IS NULL"), {}}
                                       : Condition{column + QStringLiteral(" = ?1"), {key}};
  noMatch_ = !fetch(equal, Direction::Forward);
  if (noMatch_) leaveRows(Direction::Forward);
}

int RecordSet::recordCount() {
  const std::optional<sql::Row> count =
      sql::fetchOne(db_.sqlite(), QStringLiteral("SELECT count(*) FROM %1").arg(sql::quoted(table_)));
  return count->values.at(0).toInt();
}

QVariant RecordSet::field(const QString& name) {
  const QString column = columnName(name);
  const auto pending = pending_.find(column);
  if (editMode_ == EditMode::AddNew) return pending == pending_.end() ? QVariant() : pending->second;
  requireCurrent();
  if (pending != pending_.end()) return pending->second;
  return row_.at(column);
}

void RecordSet::edit() {
  requireCurrent();
  pending_.clear();
  editMode_ = EditMode::Edit;
}

void RecordSet::addNew() {
  pending_.clear();
  editMode_ = EditMode::AddNew;
}

void RecordSet::setField(const QString& name, const QVariant& value) {
  if (editMode_ == EditMode::None) throw Error("setField on " + text(table_) + " without edit or addNew");
  const QString column = columnName(name);
  const bool dateText = value.typeId() == QMetaType::QString && isDateTimeField(table_, column);
  pending_[column] = dateText ? toDateTime(value.toString()) : value;
}

void RecordSet::update() {
  switch (editMode_) {
    case EditMode::None:
      throw Error("update on " + text(table_) + " without edit or addNew");
    case EditMode::Edit:
      writeEdit();
      break;
    case EditMode::AddNew:
      writeNew();
      break;
  }
  cancelUpdate();
}

void RecordSet::writeEdit() {
  const std::string gone = "the record being edited in " + text(table_) + " no longer exists";
  if (!pending_.empty()) {
    QStringList assignments;
    QVariantList params;
    for (const auto& [column, value] : pending_) {
      params.append(value);
      assignments.append(QStringLiteral("%1 = ?%2").arg(sql::quoted(column), QString::number(params.size())));
    }
    params.append(*current_);
    const QString statement = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                  .arg(sql::quoted(table_), assignments.join(QStringLiteral(", ")),
                                       QString::number(params.size()));
    if (sql::execute(db_.sqlite(), statement, params) == 0) throw Error(gone);
  }
  if (!fetch({QStringLiteral("rowid = ?1"), {*current_}}, Direction::Forward)) throw Error(gone);
}

void RecordSet::writeNew() {
  QStringList columns;
  QStringList placeholders;
  QVariantList params;
  for (const auto& [column, value] : pending_) {
    params.append(value);
    columns.append(sql::quoted(column));
    placeholders.append(QStringLiteral("?") + QString::number(params.size()));
  }
  const QString values = columns.isEmpty() ? QStringLiteral("DEFAULT VALUES")
                                           : QStringLiteral("(%1) VALUES (%2)")
                                                 .arg(columns.join(QStringLiteral(", ")),
                                                      placeholders.join(QStringLiteral(", ")));
  sql::execute(db_.sqlite(), QStringLiteral("INSERT INTO %1 %2").arg(sql::quoted(table_), values), params);
}

void RecordSet::cancelUpdate() {
  pending_.clear();
  editMode_ = EditMode::None;
}

void RecordSet::numberRows(const QString& field) {
  cancelUpdate();
  const QString table = sql::quoted(table_);
  const QString column = sql::quoted(columnName(field));
  sql::execute(db_.sqlite(),
               QStringLiteral("UPDATE %1 SET %2 = numbered.n FROM "
                              "(SELECT rowid AS r, row_number() OVER (ORDER BY rowid) AS n FROM %1) AS numbered "
                              "WHERE %1.rowid = numbered.r AND %1.%2 IS NOT numbered.n")
                   .arg(table, column));
  if (hasCurrent()) fetch({QStringLiteral("rowid = ?1"), {*current_}}, Direction::Forward);
}

void RecordSet::deleteRow() {
  requireCurrent();
  cancelUpdate();
  const qint64 rowid = *current_;
  current_.reset();
  if (sql::execute(db_.sqlite(), QStringLiteral("DELETE FROM %1 WHERE rowid = ?1").arg(sql::quoted(table_)), {rowid}) ==
      0)
    throw Error("the current record of " + text(table_) + " no longer exists");
}

}  // namespace store
