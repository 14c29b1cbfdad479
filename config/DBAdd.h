#pragma once
// The entry editor: one quote or personal message, new or in place of the
// text being edited. A language filter asks before vulgar words are stored;
// a stored text goes into the table and the list editor's list, and the
// table is renumbered 1..n for the banner's random draw.
#include <QString>

#include "platform/window/Form.h"

namespace store {
class RecordSet;
}

namespace glim {

class DBAdd : public platform::Form {
 public:
  DBAdd();

  void formLoad() override;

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
  void RemoveListEntry(int position, const QString& oldText);
};

}  // namespace glim
