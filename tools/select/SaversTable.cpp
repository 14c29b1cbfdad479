// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/select/SaversTable.h"

#include "store/Database.h"
#include "store/RecordSet.h"

namespace selection {

namespace {

const QString kSavers = QStringLiteral("Savers");
const QString kSaverFile = QStringLiteral("SaverFile");

}  // namespace

QSet<QString> readSavers(const QString& databasePath) {
  store::Database db = store::Database::open(databasePath);
  store::RecordSet savers = db.openRecordset(kSavers);
  QSet<QString> files;
  for (; !savers.eof(); savers.moveNext()) files.insert(store::toText(savers.field(kSaverFile)));
  return files;
}

void writeSavers(const QString& databasePath, const QStringList& files) {
  store::Database db = store::Database::open(databasePath);
  db.batch([&] {
    store::RecordSet savers = db.openRecordset(kSavers);
    while (savers.hasCurrent()) {
      savers.deleteRow();
      savers.moveNext();
    }
    for (int i = 0; i < files.size(); ++i) {
      savers.addNew();
      savers.setField(kSaverFile, files.at(i));
      savers.setField(QStringLiteral("RecNum"), i + 1);
      savers.update();
    }
  });
}

}  // namespace selection
