// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Startup.h"

#include "main/Palette.h"
#include "main/Password.h"
#include "main/Shared.h"
#include "platform/window/Form.h"
#include "platform/Services.h"
#include "platform/system/Files.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/FindDataDir.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

const QString kRandom = QStringLiteral("(Random)");

platform::Services& sys() { return platform::services(); }

void End() { sys().programEnd->end(); }

bool IsConfigureLine(const QString& commandLine) {
  return commandLine == QLatin1String("/c") || commandLine == QLatin1String("/C");
}

bool IsNamedSaverLine(const QString& commandLine) { return commandLine.startsWith(QLatin1String("/Z")); }

store::RecordSet OpenSettingsRow(store::Database& db) {
  store::RecordSet params = db.openRecordset(QStringLiteral("Params"));
  if (!params.hasCurrent()) throw store::Error("the data file holds no settings row");
  return params;
}

void ConfigureMode() {
  sys().pointer->set(platform::PointerShape::Hourglass);
  FindDataDir();
  if (sys().programEnd->ended()) return;
  // Loading the dialog reads the settings and shows it, modeless.
  platform::form(QStringLiteral("Config")).load();
}

void LoadComboSelect(store::RecordSet& params) {
  if (!IsNamedSaverLine(run.CommandLine)) {
    const QVariant stored = params.field(QStringLiteral("ComboSelect"));
    settings.ComboSelect = stored.isNull() || stored.toString() == kRandom ? kRandom : stored.toString();
  }
  if (settings.ComboSelect.isEmpty()) settings.ComboSelect = kRandom;
}

void LoadTexts(store::RecordSet& params) {
  settings.StaticText = Trim(store::toText(params.field(QStringLiteral("StaticText"))));
  if (settings.QuipType == 2) settings.StaticText.clear();
  settings.MessageText = Trim(store::toText(params.field(QStringLiteral("MessageText"))));
  if (settings.PersonalMsg == False) settings.MessageText.clear();
  // Random quotes need no fixed text: they alone keep the banner on.
  const bool nothingToShow =
      settings.MessageText.isEmpty() && settings.StaticText.isEmpty() && settings.QuipType != 1;
  settings.Position = nothingToShow ? qint16(3) : store::toInt16(params.field(QStringLiteral("Position")));
  settings.Password = Trim(store::toText(params.field(QStringLiteral("Password"))));
}

void RunMode() {
  sys().windows->setRunMode(true);
  FindDataDir();
  if (sys().programEnd->ended()) return;
  try {
    LoadSettings();
  } catch (const store::Error&) {
    ReportDataFileMissing();
    return;
  }
  // The idle watcher keeps a guarded run's screen covered, whatever it read.
  if (PasswordGuardsQuitting()) sys().instance->markGuarded();
  run.RunOrigin.clear();
  run.RunState = 1;
  platform::form(QStringLiteral("BlankForm")).setBackColor(QBColor(RandomIndex(14)));
  sys().pointer->set(platform::PointerShape::Hourglass);
  run.InputArmed = False;
  platform::form(QStringLiteral("Banner")).load();
}

}  // namespace

void Main(const QString& commandLine) {
  run.CommandLine = commandLine;
  if (IsConfigureLine(commandLine)) {
    ConfigureMode();
    return;
  }
  const bool named = IsNamedSaverLine(commandLine);
  if (named) settings.ComboSelect = Trim(commandLine.mid(2));
  const bool previous = sys().instance->previousInstance();
  if (previous && !named) {
    End();
    return;
  }
  RunMode();
}

void FindDataDir() {
  try {
    run.DataDir = store::readDataDir();
  } catch (const std::exception&) {
    ReportDataFileMissing();
  }
}

void LoadSettings() {
  store::Database db = store::Database::open(databasePath());
  store::RecordSet params = OpenSettingsRow(db);
  LoadComboSelect(params);
  settings.UsePassword = store::toInt16(params.field(QStringLiteral("UsePassword")));
  settings.TakeMessages = store::toInt16(params.field(QStringLiteral("TakeMessages")));
  settings.QuipType = store::toInt16(params.field(QStringLiteral("QuipType")));
  settings.PersonalMsg = store::toInt16(params.field(QStringLiteral("PersonalMsg")));
  LoadTexts(params);
  run.SeenMessageCount = db.openRecordset(QStringLiteral("Messages")).recordCount();
}

// A file that is there but cannot be read is not sent for a reinstall: the
// installation leaves an existing data file as it is.
void ReportDataFileMissing() {
  const QString text =
      platform::fileExists(databasePath())
          ? QStringLiteral("Sorry, but the Glimmerby data file can not be read.\n"
                           "It may be damaged, or you may not be allowed to read it.")
          : QStringLiteral("Sorry, but the Glimmerby data file can not be found.\nPlease reinstall Glimmerby.");
  sys().beeper->beep();
  sys().messageBoxes->show(text, platform::MB_OK + platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
  sys().programEnd->endAfterError();
}

}  // namespace glim
