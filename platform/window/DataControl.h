// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The data control: a record navigation bar (first, previous, next, last, and
// its caption between them) over one table of a database file, and the text
// boxes bound to fields of its current row. The record set stays open while
// the control lives; it reads one row per move, never the whole table.
//
// The boxes show the current row's fields (a Null as empty). An edit in a box
// is written back to the row before every move, and by updateRecord(). With no
// current row (an empty table, before the first or after the last row, a row
// just deleted) the boxes are empty and read-only, so that no edit can be made
// that has nowhere to go.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

class QLabel;
class QToolButton;

namespace store {
class Database;
class RecordSet;
}  // namespace store

namespace platform {

class DataControl : public QWidget {
  Q_OBJECT
 public:
  explicit DataControl(QWidget* parent);
  ~DataControl() override;

  // The database file by its Windows path, and the table. Either takes effect
  // at the next refresh().
  void setDatabaseName(const QString& windowsPath) { databaseName_ = windowsPath; }
  const QString& databaseName() const { return databaseName_; }
  void setRecordSource(const QString& table) { recordSource_ = table; }
  const QString& recordSource() const { return recordSource_; }
  void setCaption(const QString& caption);
  QString caption() const;

  // Binds a text box (a QLineEdit or a QPlainTextEdit) to a field of the
  // current row.
  void bind(QWidget* textBox, const QString& field);

  // Opens the record set afresh and shows its first row. A database or table
  // that cannot be opened is reported in a message box and the record set
  // stays closed. A failure that repeats is reported once, until an open
  // succeeds: the window's activation after the box must not bring it back.
  void refresh();
  bool isOpen() const { return rows_ != nullptr; }

  // Writes the edits of the bound boxes to the current row, if there are any.
  // The edits count as taken even when the write fails (the failure is thrown
  // to the caller to report), so a failing write is never retried in a loop.
  // An edit the field cannot hold (text that is no date for a date field) is
  // refused with a message box: its box shows the stored value again, and the
  // other edits are written.
  void updateRecord();

  // Moves of the record set, as RecordSet's own (moveNext at the end and
  // movePrevious before the start throw): pending edits are written first,
  // then the new row is shown. A closed record set throws store::Error.
  void moveFirst();
  void movePrevious();
  void moveNext();
  void moveLast();
  // Deletes the current row (none throws); nothing is shown until a move.
  void deleteCurrent();

  // The open record set; a closed one throws store::Error.
  store::RecordSet& recordset();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct Binding {
    QPointer<QWidget> box;
    QString field;
    QString shown;  // the box's text as shown, to tell an edit
  };

  void addButton(const QString& name, const QString& text, void (DataControl::*step)());
  void close();
  void reportOpenFailure(const QString& reason);
  void reportRefused(const QString& field, const QString& reason);
  void reportWriteFailure();
  // Shows the current row in the bound boxes.
  void display();
  // Writes a pending edit, makes the move, shows the row it reached.
  void moveBy(void (store::RecordSet::*move)());
  // The bar's buttons: they stay on the first or last row instead of moving
  // past the end, and do nothing while the record set is closed or empty. An
  // edit that cannot be written as they move is reported by the control.
  void firstClicked();
  void previousClicked();
  void nextClicked();
  void lastClicked();
  bool hasRows();

  QString databaseName_;
  QString recordSource_;
  std::vector<Binding> bindings_;
  std::unique_ptr<store::Database> db_;
  std::unique_ptr<store::RecordSet> rows_;  // refers to *db_: goes first
  bool failureReported_ = false;
  QLabel* caption_;
  std::vector<QToolButton*> buttons_;  // first, previous, next, last
};

}  // namespace platform
