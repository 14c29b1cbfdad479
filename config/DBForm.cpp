// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/DBForm.h"

#include "config/DBAdd.h"
#include "config/NotWritten.h"
#include "config/PointerHelp.h"
#include "config/StoredTexts.h"
#include "config/Warnings.h"
#include "main/Plumbing.h"
#include "main/Shared.h"
#include "platform/Services.h"
#include "platform/window/Controls.h"
#include "platform/window/ListOrder.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

const QString kAppTitle = QStringLiteral("Glimmerby");

platform::FormDesign Design() {
  platform::FormDesign design;
  design.controlBox = true;
  design.minButton = true;
  design.width = 9285;
  design.height = 3720;
  design.helpContext = 3;
  return design;
}

std::vector<platform::ControlDesign> Controls() {
  using platform::ControlKind;
  const auto button = [](const char* name, const char* caption, int left, int tab) {
    return platform::ControlDesign{.name = QString::fromLatin1(name), .kind = ControlKind::Button, .left = left,
                                   .top = 2520, .width = 975, .height = 495, .caption = QString::fromLatin1(caption),
                                   .tabIndex = tab};
  };
  platform::ControlDesign ok = button("BtnOK", "&OK", 8040, 6);
  ok.isDefault = true;
  return {
      {.name = QStringLiteral("List1"), .kind = ControlKind::ListBox, .left = 240, .top = 120, .width = 8775,
       .height = 2175, .tabIndex = 0, .sorted = true},
      button("BtnAddNew", "&Add New", 240, 1),
      button("BtnEdit", "&Edit", 1800, 2),
      button("BtnDelete", "&Delete", 3360, 3),
      button("BtnCancel", "&Cancel", 4920, 4),
      button("BtnUse", "&Use", 6480, 5),
      ok,
      {.name = QStringLiteral("Panel3D1"), .kind = ControlKind::Panel, .left = 120, .top = 3120, .width = 9015,
       .height = 495},
      {.name = QStringLiteral("HelpLabel1"), .kind = ControlKind::Label, .left = 240, .top = 120, .width = 8535,
       .height = 255, .parent = QStringLiteral("Panel3D1"),
       .font = platform::FontSpec{QStringLiteral("MS Sans Serif"), 8.25, false}, .transparent = true,
       .foreColor = QColor(0, 0, 0)},
      {.name = QStringLiteral("Timer1"), .kind = ControlKind::Timer, .interval = kHelpPollMs},
  };
}

platform::Services& sys() { return platform::services(); }

bool EditingQuotes() { return run.EditTable == QLatin1String("Sayings"); }

// The two tables of texts; no other name ever reaches the data file.
bool KnownTable(const QString& table) {
  return table == QLatin1String("Sayings") || table == QLatin1String("Personal");
}

void Report(const QString& text) { sys().messageBoxes->show(text, platform::MB_OK, kAppTitle); }

DBAdd& EntryEditor() { return dynamic_cast<DBAdd&>(platform::form(QStringLiteral("DBAdd"))); }

}  // namespace

DBForm::DBForm() : Form(QStringLiteral("DBForm"), Design(), Controls()) {}

DBForm::~DBForm() = default;

void DBForm::connectControls() {
  onClick(QStringLiteral("BtnAddNew"), [this] { btnAddNewClick(); });
  onClick(QStringLiteral("BtnEdit"), [this] { btnEditClick(); });
  onClick(QStringLiteral("BtnDelete"), [this] { btnDeleteClick(); });
  onClick(QStringLiteral("BtnCancel"), [this] { btnCancelClick(); });
  onClick(QStringLiteral("BtnUse"), [this] { btnUseClick(); });
  onClick(QStringLiteral("BtnOK"), [this] { btnOKClick(); });
  timer(QStringLiteral("Timer1")).onTick([this] { timer1Timer(); });
}

void DBForm::formLoad() {
  LastSeen = nullptr;
  Shown = run.EditTable;
  CenterForm(*this);
  setWindowCaption(EditingQuotes() ? QStringLiteral("Quote Data") : QStringLiteral("Personal Message Data"));
  LoadList(run.EditTable);
  show();
}

void DBForm::formUnload() { CloseTable(); }

// An empty table counts as a failure: it gets the same message. The texts
// read before a failure stay in the list. The list holds the rows' ids in
// the texts' order and reads the texts on screen from the open table.
void DBForm::LoadList(const QString& table) {
  auto* list = control<platform::ListBox>(QStringLiteral("List1"));
  list->clear();
  CloseTable();
  if (!KnownTable(table)) {
    sys().messageBoxes->show(QStringLiteral("Glimmerby keeps its texts in the tables Sayings and Personal only;\n\"") +
                                 table + QStringLiteral("\" is not one of them."),
                             platform::MB_OK + platform::MB_ICONSTOP, kAppTitle);
    return;
  }
  platform::ListOrderSort sorted;
  const auto show = [&] {
    if (!Rows) return;
    list->setEntries(sorted.take(),
                     std::make_shared<StoredTexts>(Db, Rows->textColumn(QStringLiteral("Saying"))));
  };
  try {
    store::RecordSet& rows = OpenTable(table);
    rows.moveFirst();
    if (rows.eof()) throw store::Error("no rows in " + table.toStdString());
    rows.textColumn(QStringLiteral("Saying")).forEach([&](qint64 rowId, const QString& text) { sorted.add(rowId, text); });
  } catch (const store::Error&) {
    show();
    Report(QStringLiteral("Error loading ") + table + QStringLiteral(" Data"));
    return;
  }
  show();
}

void DBForm::ShowHelpText(const QString& text) {
  if (!text.isEmpty()) setCaption(QStringLiteral("HelpLabel1"), text);
}

void DBForm::btnAddNewClick() {
  EntryEditor().OpenFor(
      QStringLiteral("Add a new ") + (EditingQuotes() ? QStringLiteral("Quote") : QStringLiteral("Personal Message")),
      QString(), QString());
}

void DBForm::btnEditClick() {
  const QString title = EditingQuotes() ? QStringLiteral("Edit a Quote") : QStringLiteral("Edit a Personal Message");
  const Entry selected = SelectedEntry();
  if (selected.position < 0) {
    Warn(QStringLiteral("There is no item selected for editing."), platform::MB_ICONSTOP, title);
    return;
  }
  EntryEditor().OpenFor(title, selected.text, QString::number(selected.position));
}

void DBForm::btnDeleteClick() {
  const Entry selected = SelectedEntry();
  const QString title =
      QStringLiteral("Delete a ") + (EditingQuotes() ? QStringLiteral("Quote?") : QStringLiteral("Personal Message?"));
  if (selected.position < 0) {
    Warn(QStringLiteral("There is no item selected for deletion."), platform::MB_ICONSTOP, title);
    return;
  }
  const int answer = sys().messageBoxes->show(QStringLiteral("Are you sure you want to\ndelete this text?"),
                                              platform::MB_YESNO + platform::MB_ICONQUESTION, title);
  if (answer == platform::IDNO) return;
  DeleteRow(selected);
}

// A row that could not be deleted keeps its list entry.
void DBForm::DeleteRow(const Entry& entry) {
  try {
    store::RecordSet& rows = Table();
    rows.setIndex(QStringLiteral("Saying"));
    rows.moveFirst();
    rows.seek(entry.text);
    if (rows.noMatch()) return;
    rows.deleteRow();
  } catch (const store::Error&) {
    ReportNotWritten(QStringLiteral("The text was not deleted."));
    return;
  }
  control<platform::ListBox>(QStringLiteral("List1"))->removeAt(entry.position);
}

void DBForm::btnUseClick() {
  const QString box = EditingQuotes() ? QStringLiteral("Text1") : QStringLiteral("Text2");
  const Entry selected = SelectedEntry();
  if (selected.position >= 0) platform::form(QStringLiteral("Config")).setCaption(box, selected.text);
  unload();
}

void DBForm::btnOKClick() { unload(); }

// Nothing is undone: every change was written when it was made.
void DBForm::btnCancelClick() { hide(); }

void DBForm::timer1Timer() {
  PollHelpLine(
      *this, timer(QStringLiteral("Timer1")), LastSeen, [this](QWidget* under) { return HelpTextFor(under); },
      [this](const QString& text) { ShowHelpText(text); });
}

QString DBForm::HelpTextFor(QWidget* control) {
  const std::pair<const char*, QString> texts[] = {
      {"List1", QStringLiteral("Select a line of text to edit or use in your banner.")},
      {"BtnAddNew", EditingQuotes() ? QStringLiteral("Add a new quote to your database.")
                                    : QStringLiteral("Add a new personal message to your database.")},
      {"BtnEdit", QStringLiteral("Edit the selected text.")},
      {"BtnDelete", QStringLiteral("Delete the selected text.")},
      {"BtnCancel", QStringLiteral("Cancel changes since the last save and quit this screen.")},
      {"BtnUse", QStringLiteral("Use the selected text in your banner and quit this screen.")},
      {"BtnOK", QStringLiteral("Quit this screen.")},
  };
  for (const auto& [name, text] : texts) {
    if (control && control == controlWidget(QString::fromLatin1(name))) return text;
  }
  return {};
}

DBForm::Entry DBForm::SelectedEntry() {
  const auto* list = control<platform::ListBox>(QStringLiteral("List1"));
  const int position = list->selectedIndex();
  return {list->textAt(position), position};
}

store::RecordSet& DBForm::Table() {
  if (Rows) return *Rows;
  if (!KnownTable(run.EditTable)) throw store::Error("not a table of texts: " + run.EditTable.toStdString());
  return OpenTable(run.EditTable);
}

store::RecordSet& DBForm::OpenTable(const QString& table) {
  Db = std::make_shared<store::Database>(store::Database::open(databasePath()));
  Rows = std::make_unique<store::RecordSet>(Db->openRecordset(table));
  return *Rows;
}

void DBForm::CloseTable() {
  Rows.reset();
  Db.reset();
}

}  // namespace glim
