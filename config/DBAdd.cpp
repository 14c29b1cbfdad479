// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DBAdd.h"

#include <array>

#include "config/DBForm.h"
#include "config/NotWritten.h"
#include "config/Warnings.h"
#include "main/Plumbing.h"
#include "main/Shared.h"
#include "platform/window/Controls.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

// Tested in this order; whether one occurs is all that counts.
const std::array<QString, 11> kFilterWords = {
    QStringLiteral("SHIT"),  QStringLiteral("FUCK"),  QStringLiteral("BITCH"), QStringLiteral("PISS"),
    QStringLiteral("BLOWJOB"), QStringLiteral("VAGINA"), QStringLiteral("HELL"), QStringLiteral("PENIS"),
    QStringLiteral("DAMN"),  QStringLiteral("BREAST"), QStringLiteral("CUNNILINGUS"),
};

platform::FormDesign Design() {
  platform::FormDesign design;
  design.width = 4680;
  design.height = 2340;
  // A box of the list editor: it stays above it and has no taskbar entry.
  design.owner = QStringLiteral("DBForm");
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::ControlKind;
  return {
      {.name = QStringLiteral("Label1"), .kind = ControlKind::Label, .left = 360, .top = 120, .width = 3615,
       .height = 495},
      {.name = QStringLiteral("Panel3D1"), .kind = ControlKind::Panel, .left = 240, .top = 720, .width = 4215,
       .height = 975},
      {.name = QStringLiteral("Text1"), .kind = ControlKind::TextBox, .left = 120, .top = 120, .width = 3975,
       .height = 735, .parent = QStringLiteral("Panel3D1"), .tabIndex = 2, .maxLength = 120, .multiLine = true,
       .scrollBar = false},
      {.name = QStringLiteral("Command2"), .kind = ControlKind::Button, .left = 2160, .top = 1800, .width = 1095,
       .height = 375, .caption = QStringLiteral("&Cancel"), .tabIndex = 4, .isCancel = true},
      {.name = QStringLiteral("Command1"), .kind = ControlKind::Button, .left = 3360, .top = 1800, .width = 975,
       .height = 375, .caption = QStringLiteral("&OK"), .tabIndex = 3, .isDefault = true},
      {.name = QStringLiteral("Hidden"), .kind = ControlKind::TextBox, .left = 360, .top = 1800, .width = 1095,
       .height = 375, .visible = false},
      {.name = QStringLiteral("Text2"), .kind = ControlKind::TextBox, .left = 240, .top = 120, .width = 4095,
       .height = 615, .visible = false},
  };
}

// The list editor's list while it shows that table; none while it is closed
// (it reads the table afresh when it opens) or shows the other one.
platform::ListBox* ListShowing(const QString& table) {
  auto& listEditor = dynamic_cast<DBForm&>(platform::form(QStringLiteral("DBForm")));
  if (!listEditor.loaded() || listEditor.ShownTable() != table) return nullptr;
  return listEditor.control<platform::ListBox>(QStringLiteral("List1"));
}

QString TableNamed(const QString& editTable) {
  return editTable == QLatin1String("Sayings") ? QStringLiteral("Sayings") : QStringLiteral("Personal");
}

}  // namespace

DBAdd::DBAdd() : Form(QStringLiteral("DBAdd"), Design(), Controls()) {}

void DBAdd::connectControls() {
  onClick(QStringLiteral("Command1"), [this] { command1Click(); });
  onClick(QStringLiteral("Command2"), [this] { command2Click(); });
}

void DBAdd::formLoad() {
  Table = TableNamed(run.EditTable);
  CenterForm(*this);
  show();
}

void DBAdd::OpenFor(const QString& title, const QString& text, const QString& position) {
  if (!HoldsDraft()) {
    setWindowCaption(title);
    setCaption(QStringLiteral("Text1"), text);
    setCaption(QStringLiteral("Text2"), text);
    setCaption(QStringLiteral("Hidden"), position);
    Table = TableNamed(run.EditTable);
  }
  if (!loaded()) return load();
  show();
  setFocusTo(QStringLiteral("Text1"));
}

bool DBAdd::HoldsDraft() {
  return loaded() && caption(QStringLiteral("Text1")) != caption(QStringLiteral("Text2"));
}

void DBAdd::command1Click() {
  run.KeepText = QStringLiteral("Y");
  CheckLanguage();
  if (run.KeepText == QLatin1String("N")) return;
  const QString table = Table;
  const QString oldText = caption(QStringLiteral("Text2"));
  const QString position = caption(QStringLiteral("Hidden"));
  const QString entry = caption(QStringLiteral("Text1"));
  const QString newText = Trim(entry);
  bool deleted = false;
  try {
    deleted = StoreEntry(table, oldText, !position.isEmpty(), newText, !entry.isEmpty());
  } catch (const store::Error&) {
    ReportNotWritten(QStringLiteral("The text was not stored; it is still here to try again."));
    return;
  }
  if (platform::ListBox* list = ListShowing(table)) {
    if (deleted) RemoveListEntry(*list, position.toInt(), oldText);
    if (!entry.isEmpty()) list->addText(newText);
  }
  unload();
}

void DBAdd::command2Click() { unload(); }

// An edit is a delete and an add; with the renumbering they are one
// transaction, so that a failure leaves the table as it was.
bool DBAdd::StoreEntry(const QString& table, const QString& oldText, bool editing, const QString& newText,
                       bool adding) {
  if (!editing && !adding) return false;
  store::Database db = store::Database::open(databasePath());
  bool deleted = false;
  db.batch([&] {
    if (editing) {
      store::RecordSet rows = db.openRecordset(table);
      rows.setIndex(QStringLiteral("Saying"));
      rows.moveFirst();
      rows.seek(oldText);
      if (!rows.noMatch()) {
        rows.deleteRow();
        deleted = true;
      }
    }
    if (adding) {
      store::RecordSet rows = db.openRecordset(table);
      rows.addNew();
      rows.setField(QStringLiteral("Saying"), newText);
      rows.update();
      Renumber(rows);
    }
  });
  return deleted;
}

// The entry at the position the editor was opened for, unless the list has
// changed since; then the first entry that holds the old text.
void DBAdd::RemoveListEntry(platform::ListBox& list, int position, const QString& oldText) {
  if (position < 0 || position >= list.count() || list.textAt(position) != oldText) {
    position = -1;
    for (int i = 0; i < list.count() && position < 0; ++i) {
      if (list.textAt(i) == oldText) position = i;
    }
  }
  if (position >= 0) list.removeAt(position);
}

void DBAdd::CheckLanguage() {
  const QString text = caption(QStringLiteral("Text1")).toUpper();
  int count = 0;
  for (const QString& word : kFilterWords) {
    if (text.contains(word)) ++count;
  }
  if (count == 0) return;
  if (Confirm(QStringLiteral(
          "Whoa!  Are you SURE you want to\ndisplay such language?\n\nWhat if your mother were to walk by?")))
    return;
  setCaption(QStringLiteral("Text1"), QString());
  run.KeepText = QStringLiteral("N");
}

void DBAdd::Renumber(store::RecordSet& rows) { rows.numberRows(QStringLiteral("RecNum")); }

}  // namespace glim
