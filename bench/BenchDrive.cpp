// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/BenchDrive.h"

#include <QDir>
#include <stdexcept>

#include "platform/system/Drive.h"
#include "store/Database.h"
#include "store/Schema.h"

namespace bench {

BenchDrive::BenchDrive() {
  if (!dir_.isValid() || !QDir(dir_.path()).mkpath(QStringLiteral("GLIMMER")))
    throw std::runtime_error("cannot create the benchmark's drive");
  platform::setDriveRoot(dir_.path());
  store::createDatabaseFile(dir_.filePath(QStringLiteral("GLIMMER/GLIMRBY.MDB")));
}

void BenchDrive::fill(const QString& table, int count,
                      const std::function<void(store::RecordSet&, int)>& writeRow) {
  store::Database db = store::Database::open(kDatabasePath);
  db.batch([&] {
    store::RecordSet rows = db.openRecordset(table);
    for (int i = 1; i <= count; ++i) {
      rows.addNew();
      writeRow(rows, i);
      rows.update();
    }
  });
}

}  // namespace bench
