// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Shared.h"

#include "store/Database.h"
#include "store/RecordSet.h"
#include "store/Schema.h"

namespace glim {

Settings settings;
RunStateVars run;

void resetShared() {
  settings = Settings{};
  run = RunStateVars{};
}

QString databasePath() { return run.DataDir + QStringLiteral("\\") + store::kDatabaseFile; }

int StoredMessageCount() {
  store::Database db = store::Database::open(databasePath());
  return db.openRecordset(QStringLiteral("Messages")).recordCount();
}

}  // namespace glim

namespace glim {

QString Trim(const QString& text) {
  qsizetype first = 0;
  qsizetype last = text.size();
  while (first < last && text.at(first) == QLatin1Char(' ')) ++first;
  while (last > first && text.at(last - 1) == QLatin1Char(' ')) --last;
  return text.mid(first, last - first);
}

}  // namespace glim
