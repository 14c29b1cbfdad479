// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Config.h"

#include "config/ConfigLayout.h"
#include "config/HelpLine.h"
#include "config/NotWritten.h"
#include "config/ParamsChanges.h"
#include "config/PointerHelp.h"
#include "config/Warnings.h"
#include "config/WineMissing.h"
#include "main/Palette.h"
#include "main/Plumbing.h"
#include "main/Resume.h"
#include "main/Shared.h"
#include "main/Startup.h"
#include "platform/Services.h"
#include "platform/help/HelpViewer.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

const QString kRandom = QStringLiteral("(Random)");
const QString kInvitation = QStringLiteral("               Click here to test your setup.               ");
constexpr int kInvitationLength = 60;
constexpr int kShowNormal = 1;
constexpr int kStarted = 32;
constexpr int kNoIcon = 0;

platform::Services& sys() { return platform::services(); }

void End() { sys().programEnd->end(); }

// A stored value that does not read as a number counts as the fallback.
int StoredNumber(const QVariant& stored, int fallback) {
  try {
    return store::toInt16(stored);
  } catch (const store::Error&) {
    return fallback;
  }
}

// A stored flag that does not read as a number counts as off.
int StoredFlag(const QVariant& stored) { return StoredNumber(stored, False); }

QString Element(const QString& array, int index) { return array + QStringLiteral("(%1)").arg(index); }

platform::Form& Window(const char* name) { return platform::form(QString::fromLatin1(name)); }

}  // namespace

Config::Config() : Form(QStringLiteral("Config"), ConfigDesign(), ConfigControls()) {}

void Config::connectControls() {
  onClick(QStringLiteral("BtnOK"), [this] { btnOKClick(); });
  onClick(QStringLiteral("BtnCancel"), [this] { btnCancelClick(); });
  onClick(QStringLiteral("Password"), [this] { passwordClick(); });
  onClick(QStringLiteral("SetPassword"), [this] { setPasswordClick(); });
  onClick(QStringLiteral("QuipDB"), [this] { quipDBClick(); });
  onClick(QStringLiteral("PersonalDB"), [this] { personalDBClick(); });
  onClick(QStringLiteral("Combo1"), [this] { combo1Click(); });
  onClick(QStringLiteral("ConfigSS"), [this] { configSSClick(); });
  onClick(QStringLiteral("Test"), [this] { testClick(); });
  onClick(QStringLiteral("Picture1"), [this] { picture1Click(); });
  onClick(QStringLiteral("Exit"), [this] { exitClick(); });
  onClick(QStringLiteral("Select"), [this] { selectClick(); });
  onClick(QStringLiteral("Refresh"), [this] { refreshClick(); });
  onClick(QStringLiteral("Contents"), [this] { contentsClick(); });
  onClick(QStringLiteral("HelpSearch"), [this] { helpSearchClick(); });
  onClick(QStringLiteral("About"), [this] { aboutClick(); });
  timer(QStringLiteral("Timer1")).onTick([this] { timer1Timer(); });
  timer(QStringLiteral("Timer2")).onTick([this] { timer2Timer(); });
}

// The dialog cannot work without its settings row: a data file that cannot be
// read is reported as missing, and the program ends.
void Config::formLoad() {
  run.RunOrigin = QStringLiteral("Config");
  ClosePopups();
  CenterForm(*this);
  try {
    ReadParams();
  } catch (const store::Error&) {
    ReportDataFileMissing();
    return;
  }
  platform::setApplicationHelpFile(run.DataDir + QStringLiteral("\\glimrby.hlp"));
  timer(QStringLiteral("Timer2")).setInterval(kHelpPollMs);
  show();
  sys().pointer->set(platform::PointerShape::Default);
}

// Closing the dialog from its frame writes nothing, as Cancel, and ends the
// program, which has no other window to go on with.
void Config::formUnload() { End(); }

void Config::ReadParams() {
  store::Database db = store::Database::open(databasePath());
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  const QVariant comboSelect = params.field(QStringLiteral("ComboSelect"));
  settings.ComboSelect = comboSelect.isNull() ? kRandom : comboSelect.toString();
  FillSaverList(db, Combo1(), WindowsDir() + QLatin1Char('\\'), Savers);
  const bool shownByName = settings.ComboSelect != kRandom && Savers.StoredSaverDescription.has_value();
  Combo1().setText(shownByName ? *Savers.StoredSaverDescription : kRandom);
  SelectIndex(QStringLiteral("Position"), 4, params.field(QStringLiteral("Position")));
  setValue(QStringLiteral("TakeMessage"), StoredFlag(params.field(QStringLiteral("TakeMessages"))));
  SelectIndex(QStringLiteral("Quip"), 3, params.field(QStringLiteral("QuipType")));
  setValue(QStringLiteral("PersonalMsg"), StoredFlag(params.field(QStringLiteral("PersonalMsg"))));
  const QVariant staticText = params.field(QStringLiteral("StaticText"));
  if (!staticText.isNull()) setCaption(QStringLiteral("Text1"), staticText.toString());
  const QVariant messageText = params.field(QStringLiteral("MessageText"));
  if (!messageText.isNull()) setCaption(QStringLiteral("Text2"), messageText.toString());
  settings.Password = Trim(store::toText(params.field(QStringLiteral("Password"))));
  // After the password: checking the box runs the click's test, which needs it.
  setValue(QStringLiteral("Password"), StoredFlag(params.field(QStringLiteral("UsePassword"))));
  StoredAtRead = StoredValues(params);
  ShownAtRead = DialogValues();
  run.SeenMessageCount = db.openRecordset(QStringLiteral("Messages")).recordCount();
}

// Only what changed here since the row was read; see ParamsChanges.h.
void Config::WriteParams() {
  store::Database db = store::Database::open(databasePath());
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  ParamsWrite plan = PlanParamsWrite(ShownAtRead, StoredAtRead, DialogValues(), StoredValues(params));
  if (!plan.conflicts.isEmpty() && !Confirm(ConflictQuestion(plan.conflicts))) {
    for (const QString& field : plan.conflicts) plan.write.erase(field);
  }
  if (plan.write.empty()) return;
  params.edit();
  for (const auto& [field, value] : plan.write) params.setField(field, value);
  params.update();
  for (const auto& [field, value] : plan.write) ShownAtRead[field] = StoredAtRead[field] = value;
}

// What WriteParams would write: the controls, ComboSelect and Password.
ParamsValues Config::DialogValues() {
  return {
      {QStringLiteral("ComboSelect"), settings.ComboSelect},
      {QStringLiteral("Position"), SelectedIndex(QStringLiteral("Position"), 4)},
      {QStringLiteral("UsePassword"), value(QStringLiteral("Password"))},
      {QStringLiteral("TakeMessages"), value(QStringLiteral("TakeMessage"))},
      {QStringLiteral("QuipType"), SelectedIndex(QStringLiteral("Quip"), 3)},
      {QStringLiteral("PersonalMsg"), value(QStringLiteral("PersonalMsg"))},
      {QStringLiteral("StaticText"), caption(QStringLiteral("Text1"))},
      {QStringLiteral("MessageText"), caption(QStringLiteral("Text2"))},
      {QStringLiteral("Password"), settings.Password},
  };
}

ParamsValues Config::StoredValues(store::RecordSet& params) {
  ParamsValues stored;
  for (const auto& [field, value] : DialogValues()) stored[field] = params.field(field);
  return stored;
}

int Config::SelectedIndex(const QString& array, int count) {
  int selected = -1;
  for (int index = 0; index < count; ++index) {
    if (value(Element(array, index)) != False) selected = index;
  }
  return selected;
}

void Config::SelectIndex(const QString& array, int count, const QVariant& stored) {
  // A stored index that does not read as a number names no button.
  const int index = StoredNumber(stored, -1);
  if (index >= 0 && index < count) setValue(Element(array, index), True);
}

platform::ComboBox& Config::Combo1() { return *control<platform::ComboBox>(QStringLiteral("Combo1")); }

QString Config::HelpFile() const { return run.DataDir + QStringLiteral("\\GLIMRBY.HLP"); }

// The two warnings exclude each other: the first needs "None" selected, the
// second needs it not selected.
bool Config::SettingsConfirmed() {
  const bool noBanner = value(QStringLiteral("Position(3)")) != False;
  const bool noQuotes = value(QStringLiteral("Quip(2)")) != False;
  const bool personal = value(QStringLiteral("PersonalMsg")) != False;
  if (noBanner && (!noQuotes || personal)) {
    return Confirm(QStringLiteral("Since you have selected to not display the\nbanner, neither quotes nor a personal\n"
                                  "message will appear.\n\nIs this what you intend?"));
  }
  if (noQuotes && !personal && !noBanner) {
    return Confirm(QStringLiteral("Since you have selected to not display quotes\nor a personal message, the scrolling "
                                  "banner\nwill not appear.\n\nIs this what you intend?"));
  }
  return true;
}

void Config::btnOKClick() {
  if (!SettingsConfirmed() || !SettingsWritten()) return;
  CheckInstall();
  End();
}

// A data file that refuses the settings leaves the dialog open as it is, to
// try again or to cancel.
bool Config::SettingsWritten() {
  try {
    WriteParams();
    return true;
  } catch (const store::Error&) {
    ReportNotWritten(QStringLiteral("The settings were not saved; they are still here to try again."));
    return false;
  }
}

void Config::btnCancelClick() { End(); }

void Config::passwordClick() {
  if (!settings.Password.isEmpty() || value(QStringLiteral("Password")) == False) return;
  Warn(QStringLiteral("There is no password currently defined.\nClick on Set New Password to define one."),
       platform::MB_ICONEXCLAMATION, QStringLiteral("No Current Password"));
  setValue(QStringLiteral("Password"), False);
}

void Config::setPasswordClick() {
  run.PassMode = 1;
  platform::Form& pass = Window("Pass");
  pass.setCaption(QStringLiteral("Text1"), QString());
  pass.show();
}

void Config::quipDBClick() { OpenEditor(QStringLiteral("Sayings")); }

void Config::personalDBClick() { OpenEditor(QStringLiteral("Personal")); }

void Config::OpenEditor(const QString& table) {
  run.EditTable = table;
  platform::Form& editor = Window("DBForm");
  editor.unload();
  editor.load();
}

void Config::combo1Click() {
  if (Trim(Combo1().text()) == kRandom) {
    settings.ComboSelect = kRandom;
    return;
  }
  const int index = Combo1().listIndex();
  if (index < 0) return;
  const auto itemNumber = static_cast<std::size_t>(Combo1().itemNumber(index));
  if (itemNumber < Savers.ListedSaver.size()) settings.ComboSelect = Savers.ListedSaver[itemNumber];
}

void Config::configSSClick() {
  if (Combo1().text() == kRandom) {
    Warn(QStringLiteral("Oops! Are you sure you have selected\na valid screensaver to configure?"),
         platform::MB_ICONSTOP, QStringLiteral("Oops!"));
    return;
  }
  if (SaidWineMissing(settings.ComboSelect)) return;
  RunProgram(settings.ComboSelect + QStringLiteral(" /c"));
}

void Config::exitClick() {
  if (SettingsWritten()) End();
}

void Config::selectClick() {
  if (StartProgram(run.DataDir + QStringLiteral("/INCLUDE.EXE /X"), kShowNormal) >= kStarted) return;
  Warn(QStringLiteral("Oops! The selection program can't be found.\nTry running 'Select Screensavers' from "
                      "your\nGlimmerby program group."),
       kNoIcon, QStringLiteral("Glimmerby"));
}

// The text shown and the chosen saver stay as they are.
void Config::refreshClick() {
  store::Database db = store::Database::open(databasePath());
  const QString shown = Combo1().text();
  Combo1().clearList();
  FillSaverList(db, Combo1(), WindowsDir() + QLatin1Char('\\'), Savers);
  Combo1().setText(shown);
}

void Config::contentsClick() {
  if (OpenWithShell(HelpFile()) >= kStarted) return;
  Warn(QStringLiteral("Oops! Glimmerby is unable\nto find its help file."), platform::MB_ICONSTOP,
       QStringLiteral("Oops!"));
}

void Config::helpSearchClick() {
  platform::WinHelp(window(), HelpFile(), platform::HELP_PARTIALKEY);
}

void Config::aboutClick() {
  Window("AboutIt").load();
}

void Config::testClick() {
  if (Combo1().text() != kRandom && SaidWineMissing(settings.ComboSelect)) return;
  if (!SettingsWritten()) return;
  Window("BlankForm").setBackColor(QBColor(RandomIndex(14)));
  StartTestRun();
}

void Config::picture1Click() { testClick(); }

void Config::StartTestRun() {
  if (Combo1().text() == kRandom) settings.ComboSelect = kRandom;
  settings.Position = static_cast<qint16>(SelectedIndex(QStringLiteral("Position"), 4));
  settings.UsePassword = static_cast<qint16>(value(QStringLiteral("Password")));
  settings.TakeMessages = static_cast<qint16>(value(QStringLiteral("TakeMessage")));
  settings.QuipType = static_cast<qint16>(SelectedIndex(QStringLiteral("Quip"), 3));
  settings.PersonalMsg = static_cast<qint16>(value(QStringLiteral("PersonalMsg")));
  settings.StaticText = Trim(caption(QStringLiteral("Text1")));
  settings.MessageText = Trim(caption(QStringLiteral("Text2")));
  ResumeSaver(BannerRestart::LoadOnly);
}

// The sentence moves one character to the left a tick; each pass draws a new
// colour, never the picture's own grey (7) and never white.
void Config::timer1Timer() {
  auto* picture = control<platform::PictureBox>(QStringLiteral("Picture1"));
  if (--InvitationPosition <= 0) {
    InvitationPosition = kInvitationLength;
    platform::RandomSource& random = *sys().random;
    random.randomize();
    int colour = static_cast<int>(15 * random.rnd());
    if (colour == 7) colour = 1;
    picture->setForeColor(QBColor(colour));
  }
  picture->cls();
  picture->print(kInvitation.right(InvitationPosition));
}

void Config::timer2Timer() {
  PollHelpLine(
      *this, timer(QStringLiteral("Timer2")), LastWindowSeen,
      [this](QWidget* under) {
        return under && under->window() == window() ? HelpTextFor(under->objectName()) : QString();
      },
      [this](const QString& text) { ShowHelpText(text); });
}

void Config::ShowHelpText(const QString& text) {
  if (!text.isEmpty()) setCaption(QStringLiteral("HelpLabel"), text);
}

}  // namespace glim
