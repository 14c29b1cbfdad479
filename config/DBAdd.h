// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry editor: one quote or personal message, new or in place of the
// text being edited. A language filter asks before vulgar words are stored;
// a stored text goes into the table and the list editor's list, and the
// table is renumbered 1..n for the banner's random draw.
#include <QString>

#include "platform/window/Form.h"

namespace platform {
class ListBox;
}
namespace store {
class RecordSet;
}

namespace glim {

class DBAdd : public platform::Form {
 public:
  DBAdd();

  void formLoad() override;

  // Add New and Edit of the list editor: the caption, the text to edit and
  // its list position (both empty when adding), for the table EditTable
  // names now. The editor comes to the front with the focus; one that holds
  // a text the person typed keeps it and its own table instead, so that no
  // typed text is thrown away.
  void OpenFor(const QString& title, const QString& text, const QString& position);

  // "&OK" and "&Cancel".
  void command1Click();
  void command2Click();

  // The language filter: asks when Text1 holds a listed word; No empties
  // Text1 and sets KeepText to "N".
  void CheckLanguage();
  // RecNum 1..n over the rows in their natural order.
  static void Renumber(store::RecordSet& rows);

 protected:
  void connectControls() override;

 private:
  // Writes the change in one transaction; true when the old row was found
  // and deleted. Throws store::Error, and nothing is written then.
  bool StoreEntry(const QString& table, const QString& oldText, bool editing, const QString& newText, bool adding);
  // Takes the edited text off the list editor's list.
  static void RemoveListEntry(platform::ListBox& list, int position, const QString& oldText);
  // True when Text1 holds what the person typed since the editor opened.
  bool HoldsDraft();

  QString Table;  // the table the editor was opened for
};

}  // namespace glim
