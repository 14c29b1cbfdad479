// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A benchmark's own drive: a temporary folder made the drive root, holding
// GLIMMER\GLIMRBY.MDB with its tables and no rows, removed when it goes.
#include <QString>
#include <QTemporaryDir>
#include <functional>

#include "store/RecordSet.h"

namespace bench {

inline const QString kDatabasePath = QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB");

class BenchDrive {
 public:
  // Throws std::runtime_error when the folder cannot be made.
  BenchDrive();

  // Adds rows 1..count to table in one batch; writeRow(rows, i) sets the
  // fields of row i on the new record.
  void fill(const QString& table, int count, const std::function<void(store::RecordSet&, int)>& writeRow);

 private:
  QTemporaryDir dir_;
};

}  // namespace bench
