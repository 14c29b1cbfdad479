// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A table-type record set: a cursor over one table in natural order (rowid,
// that is insertion order) or in the order of a named index (its column, then
// rowid; Nulls first). It holds only the current row; each move is one small
// query that reads one row, so a large table is never loaded whole. Table and
// field names are matched ignoring case, as the engine does. Every failure
// throws store::Error.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <map>
#include <optional>
#include <vector>

#include "store/TextColumn.h"

namespace store {

class Database;

class RecordSet {
 public:
  // Opens the table (a missing one throws "table not found: <name>") on its
  // first row; an empty table opens with eof() and bof() both true.
  RecordSet(Database& db, const QString& table);

  const QString& table() const { return table_; }

  // Sets the current index by its name in this program ("RecNum", "Saying",
  // "Savers"); an unknown name throws. The current row stays.
  void setIndex(const QString& indexName);
  // Seek "=": moves to the first row in index order whose key equals key.
  // When none does, noMatch() is true and there is no current row (eof() is
  // true). Without a current index it throws.
  void seek(const QVariant& key);
  bool noMatch() const { return noMatch_; }

  // Moves drop a pending Edit or AddNew, as the classic engine does.
  // moveFirst and moveLast on an empty table leave eof() and bof() true.
  void moveFirst();
  void moveLast();
  // Past the last row: eof(). From bof() it goes to the first row; at eof() it
  // throws ("no current record"), so that a loop that misses the end stops.
  void moveNext();
  // Before the first row: bof(). From eof() to the last row; at bof() throws.
  void movePrevious();
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // True when there is a current row.
  bool hasCurrent() const { return current_.has_value() && !eof_ && !bof_; }

  // Exact number of rows, without moving.
  int recordCount();

  // Reads a field of the current row; Null comes back as a null QVariant.
  // During Edit or AddNew the value set by setField is read. No current row
  // (outside AddNew), or an unknown field, throws.
  QVariant field(const QString& name);

  // Edit the current row (none throws), or AddNew; setField (text for a
  // date-and-time field is read with toDateTime and refused with
  // store::ValueError when it is none); Update writes
  // the fields set, in one statement (its own transaction unless a batch is
  // open). After AddNew + Update the current row stays where it was; after
  // Edit + Update the row is read again. Update without Edit or AddNew, or of
  // a row that another process deleted meanwhile, throws.
  void edit();
  void addNew();
  void setField(const QString& name, const QVariant& value);
  void update();
  // Cancels a pending Edit or AddNew.
  void cancelUpdate();
  bool editPending() const { return editMode_ != EditMode::None; }
  // Renumbering as one statement: sets the field of every row to 1, 2, ... n
  // in natural order, writing only the rows whose value differs. A pending
  // Edit or AddNew is dropped; the current row stays and is read again.
  void numberRows(const QString& field);

  // Deletes the current row (none throws); there is no current row afterwards
  // until a move, and moveNext goes to the row after the deleted one.
  void deleteRow();

  // One text field of this table, read by row id or streamed whole, for a
  // list that shows the table (TextColumn.h); it lives no longer than db.
  // An unknown field throws.
  TextColumn textColumn(const QString& field) const;

  // The rowid of the current row (tests, the reader).
  std::optional<qint64> currentRowId() const { return eof_ || bof_ ? std::nullopt : current_; }

 private:
  enum class EditMode { None, Edit, AddNew };
  enum class Direction { Forward, Backward };
  struct Condition {
    QString where;
    QVariantList params;
  };

  QString columnName(const QString& field) const;
  void requireCurrent() const;
  // The first row, in index order or against it, that meets the condition.
  std::optional<qint64> fetch(const Condition& condition, Direction direction);
  // The conditions, tried in turn, for the rows after (or before) the anchor.
  std::vector<Condition> beyondAnchor(Direction direction) const;
  void moveToEnd(Direction direction);
  void leaveRows(Direction direction);
  void writeEdit();
  void writeNew();

  Database& db_;
  QString table_;        // as the file spells it
  QStringList columns_;  // the table's fields, as the file spells them
  QString indexColumn_;  // empty: natural order
  std::optional<qint64> current_;
  // The row that moves start from: the current row, or the row just deleted.
  std::optional<qint64> anchor_;
  std::map<QString, QVariant> row_;  // the anchor row's fields, read once per move
  std::map<QString, QVariant> pending_;
  EditMode editMode_ = EditMode::None;
  bool eof_ = false;
  bool bof_ = false;
  bool noMatch_ = false;
};

// Classic CInt of a field: Null reads as 0; a number or numeric text is
// rounded to the nearest integer (halves to even); outside -32768..32767, or
// not a number, throws.
qint16 toInt16(const QVariant& value);
// A text field: Null reads as the empty string.
QString toText(const QVariant& value);
// Text for a date-and-time field, as the program writes it ("2024-07-01
// 09:05:07"), without seconds, a date alone, or with a "T" between date and
// time; blanks around it are ignored and nothing at all is Null. Anything
// else throws store::ValueError.
QVariant toDateTime(const QString& text);

}  // namespace store
