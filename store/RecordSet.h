#pragma once
// A table-type record set: a cursor over one table in natural order or in the
// order of a named index. It holds only the current row; moving reads one row
// from the engine, so a large table is never loaded whole.
#include <QString>
#include <QVariant>
#include <map>
#include <optional>

namespace store {

class Database;

class RecordSet {
 public:
  RecordSet(Database& db, const QString& table);

  const QString& table() const { return table_; }

  // Sets the current index by its name in this program ("RecNum", "Saying",
  // "Savers"); an unknown name throws. The current row stays.
  void setIndex(const QString& indexName);
  // Seek "=": moves to the first row whose index key equals key. When none
  // does, noMatch() is true and the current row is undefined (as at EOF).
  void seek(const QVariant& key);
  bool noMatch() const { return noMatch_; }

  void moveFirst();
  void moveLast();
  void moveNext();      // past the last row: eof()
  void movePrevious();  // before the first row: bof()
  bool eof() const { return eof_; }
  bool bof() const { return bof_; }
  // True when there is a current row.
  bool hasCurrent() const { return current_.has_value() && !eof_ && !bof_; }

  // Exact number of rows, without moving.
  int recordCount();

  // Reads a field of the current row; Null comes back as a null QVariant.
  // No current row, or an unknown field, throws.
  QVariant field(const QString& name);

  // Edit the current row, or AddNew; setField; Update writes it (one
  // transaction). After AddNew + Update the current row stays where it was.
  void edit();
  void addNew();
  void setField(const QString& name, const QVariant& value);
  void update();
  // Cancels a pending Edit or AddNew.
  void cancelUpdate();
  bool editPending() const { return editMode_ != EditMode::None; }
  // Deletes the current row; there is no current row afterwards until a move.
  void deleteRow();

  // The rowid of the current row (tests, the reader).
  std::optional<qint64> currentRowId() const { return eof_ || bof_ ? std::nullopt : current_; }

 private:
  enum class EditMode { None, Edit, AddNew };
  void moveTo(std::optional<qint64> rowid, bool forward);
  void loadRow();

  Database& db_;
  QString table_;
  QString indexColumn_;  // empty: natural order
  std::optional<qint64> current_;
  std::map<QString, QVariant> row_;  // the current row's fields, read once per move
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

}  // namespace store
