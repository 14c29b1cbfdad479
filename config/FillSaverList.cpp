// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/FillSaverList.h"

#include <QSet>

#include "main/Shared.h"
#include "platform/system/Files.h"
#include "platform/system/Module.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/window/Controls.h"
#include "store/Database.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

// The drive matches names without regard to letter case, and so does the
// list: a row "stars.scr" permits the file STARS.SCR.
QString FoldedName(const QString& file) { return file.toCaseFolded(); }

QSet<QString> PermittedFiles(store::Database& db) {
  store::RecordSet permitted = db.openRecordset(QStringLiteral("Savers"));
  QSet<QString> files;
  for (permitted.moveFirst(); !permitted.eof(); permitted.moveNext()) {
    files.insert(FoldedName(store::toText(permitted.field(QStringLiteral("SaverFile")))));
  }
  return files;
}

}  // namespace

void FillSaverList(store::Database& db, platform::ComboBox& list, QString directory, SaverList& savers) {
  savers.ListedSaver.assign(1, QString());
  savers.StoredSaverDescription.reset();
  const QSet<QString> permitted = PermittedFiles(db);
  list.addEntry(QStringLiteral("(Random)"), 0);
  if (!directory.endsWith(QLatin1Char('\\'))) directory += QLatin1Char('\\');
  const QString ownModule = FoldedName(platform::moduleExeName() + QStringLiteral(".SCR"));
  for (const QString& file : platform::listFiles(directory + QStringLiteral("*.SCR"))) {
    if (!permitted.contains(FoldedName(file)) || FoldedName(file) == ownModule) continue;
    const QString description = platform::readModuleDescription(directory + file);
    const int itemNumber = static_cast<int>(savers.ListedSaver.size());
    list.addEntry(description, itemNumber);
    savers.ListedSaver.push_back(file);
    if (FoldedName(file) == FoldedName(settings.ComboSelect)) savers.StoredSaverDescription = description;
  }
}

}  // namespace glim
