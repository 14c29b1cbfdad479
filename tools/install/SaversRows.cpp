// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/SaversRows.h"

#include <QFileInfo>
#include <QSet>
#include <vector>

#include "platform/system/Drive.h"
#include "store/Database.h"
#include "store/RecordSet.h"
#include "tools/install/HostPath.h"
#include "tools/install/Report.h"

namespace install {

namespace {

const QString kSavers = QStringLiteral("Savers");
const QString kSaverFile = QStringLiteral("SaverFile");
const QString kRecNum = QStringLiteral("RecNum");

struct SaverRow {
  qint64 rowId = 0;
  QString file;
};

bool fileIsThere(const QString& file) {
  if (file.trimmed().isEmpty()) return false;
  const std::optional<QString> path = platform::toHostPath(platform::kWindowsDir + QLatin1Char('\\') + file);
  return path && QFileInfo(*path).isFile();
}

std::vector<SaverRow> rowsInNumberOrder(store::Database& db) {
  std::vector<SaverRow> rows;
  store::RecordSet savers = db.openRecordset(kSavers);
  savers.setIndex(kRecNum);
  for (savers.moveFirst(); !savers.eof(); savers.moveNext())
    rows.push_back({*savers.currentRowId(), store::toText(savers.field(kSaverFile))});
  return rows;
}

// The rows to keep and their new numbers, by row id, and the rows to drop.
struct Plan {
  QMap<qint64, int> numbers;
  QMap<qint64, QString> gone;
  QStringList added;
  bool changes() const { return !gone.isEmpty() || !added.isEmpty(); }
};

Plan planRows(const std::vector<SaverRow>& rows, const QStringList& newModules) {
  Plan plan;
  QSet<QString> listed;
  for (const SaverRow& row : rows) {
    if (!fileIsThere(row.file)) {
      plan.gone.insert(row.rowId, row.file);
      continue;
    }
    plan.numbers.insert(row.rowId, static_cast<int>(plan.numbers.size()) + 1);
    listed.insert(row.file.toUpper());
  }
  for (const QString& module : newModules) {
    if (!listed.contains(module.toUpper())) plan.added << module;
  }
  return plan;
}

void applyPlan(store::Database& db, const Plan& plan) {
  store::RecordSet savers = db.openRecordset(kSavers);
  for (savers.moveFirst(); !savers.eof(); savers.moveNext()) {
    const qint64 rowId = *savers.currentRowId();
    if (plan.gone.contains(rowId)) {
      savers.deleteRow();
    } else if (const QVariant number = savers.field(kRecNum);
               number.isNull() || number.toLongLong() != plan.numbers.value(rowId)) {
      savers.edit();
      savers.setField(kRecNum, plan.numbers.value(rowId));
      savers.update();
    }
  }
  int number = static_cast<int>(plan.numbers.size());
  for (const QString& module : plan.added) {
    savers.addNew();
    savers.setField(kSaverFile, module);
    savers.setField(kRecNum, ++number);
    savers.update();
  }
}

void reportPlan(const Plan& plan, const QString& databaseWindowsPath) {
  const QString where = databaseWindowsPath + QStringLiteral(" Savers row ");
  for (const QString& file : plan.gone) report(Outcome::Removed, where + file + QStringLiteral(" (its file is gone)"));
  for (const QString& file : plan.added) report(Outcome::Created, where + file);
  if (!plan.changes()) report(Outcome::Kept, databaseWindowsPath + QStringLiteral(" Savers rows"));
}

}  // namespace

void updateSaversRows(const QString& databaseWindowsPath, const QStringList& newModules) {
  store::Database db = store::Database::openHost(hostPath(databaseWindowsPath));
  const Plan plan = planRows(rowsInNumberOrder(db), newModules);
  if (plan.changes()) db.batch([&] { applyPlan(db, plan); });
  reportPlan(plan, databaseWindowsPath);
}

}  // namespace install
