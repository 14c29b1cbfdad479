// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list editor over the quote table (Sayings) or the personal messages
// (Personal), as EditTable says: the texts in a sorted list, Add New and Edit
// through the entry editor, Delete, Use (copy the selected text into the
// configuration dialog), Cancel, OK, and a help line for the control under
// the pointer.
#include <QPointer>
#include <QString>
#include <memory>

#include "platform/window/Form.h"

namespace store {
class Database;
class RecordSet;
}  // namespace store

namespace glim {

class DBForm : public platform::Form {
 public:
  DBForm();
  ~DBForm() override;

  void formLoad() override;
  void formUnload() override;

  void btnAddNewClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnCancelClick();
  void btnUseClick();
  void btnOKClick();
  void timer1Timer();

  // Fills the list from the table.
  void LoadList(const QString& table);
  // Puts a text that is not empty on the help line.
  void ShowHelpText(const QString& text);
  // The table whose texts the list shows, as EditTable named it at load.
  const QString& ShownTable() const { return Shown; }

 protected:
  void connectControls() override;

 private:
  struct Entry {
    QString text;
    int position = -1;
  };

  // The selected entry of the list; position -1 when none is.
  Entry SelectedEntry();
  // The table opened by LoadList, opened afresh when that failed.
  store::RecordSet& Table();
  // Opens the data file and the table, kept open until CloseTable.
  store::RecordSet& OpenTable(const QString& table);
  void CloseTable();
  void DeleteRow(const Entry& entry);
  QString HelpTextFor(QWidget* control);

  std::shared_ptr<store::Database> Db;  // shared with the list while it shows the texts
  std::unique_ptr<store::RecordSet> Rows;
  QPointer<QWidget> LastSeen;  // the window last seen under the pointer
  QString Shown;
};

}  // namespace glim
