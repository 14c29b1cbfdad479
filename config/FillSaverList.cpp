#include "config/FillSaverList.h"

#include "main/Shared.h"
#include "platform/system/Files.h"
#include "platform/system/Module.h"
#include "platform/system/ModuleDescriptionReader.h"
#include "platform/window/Controls.h"
#include "store/Database.h"
#include "store/RecordSet.h"

namespace glim {

void FillSaverList(store::Database& db, platform::ComboBox& list, QString directory, SaverList& savers) {
  savers.ListedSaver.assign(1, QString());
  savers.StoredSaverDescription.reset();
  store::RecordSet permitted = db.openRecordset(QStringLiteral("Savers"));
  list.addEntry(QStringLiteral("(Random)"), 0);
  if (!directory.endsWith(QLatin1Char('\\'))) directory += QLatin1Char('\\');
  const QString ownModule = platform::moduleExeName() + QStringLiteral(".SCR");
  for (const QString& file : platform::listFiles(directory + QStringLiteral("*.SCR"))) {
    permitted.setIndex(QStringLiteral("Savers"));
    permitted.seek(file);
    if (permitted.noMatch() || file == ownModule) continue;
    const QString description = platform::readModuleDescription(directory + file);
    const int itemNumber = static_cast<int>(savers.ListedSaver.size());
    list.addEntry(description, itemNumber);
    savers.ListedSaver.push_back(file);
    if (file == settings.ComboSelect) savers.StoredSaverDescription = description;
  }
}

}  // namespace glim
