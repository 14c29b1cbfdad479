// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/PasswordTries.h"

#include <algorithm>

#include "main/Shared.h"
#include "store/Database.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

const QString kTable = QStringLiteral("PasswordTries");
const QString kFailed = QStringLiteral("Failed");
const QString kLastFailed = QStringLiteral("LastFailed");

// Enough wrong tries for the longest wait.
int TriesForLongestWait() {
  int failed = 1;
  while (WaitAfter(failed) < kLongestWait) ++failed;
  return failed;
}

}  // namespace

std::chrono::milliseconds WaitAfter(int failed) {
  if (failed <= 0) return std::chrono::milliseconds{0};
  std::chrono::milliseconds wait = kFirstWait;
  for (int i = 1; i < failed && wait < kLongestWait; ++i) wait *= 2;
  return std::min(wait, kLongestWait);
}

std::chrono::milliseconds WaitLeft(const PasswordTries& tries, const QDateTime& now) {
  const std::chrono::milliseconds whole = WaitAfter(tries.Failed);
  if (whole.count() == 0 || !tries.LastFailed.isValid()) return whole;
  const std::chrono::milliseconds passed{tries.LastFailed.msecsTo(now)};
  return std::clamp(whole - passed, std::chrono::milliseconds{0}, whole);
}

PasswordTries UnknownTries(const QDateTime& now) { return {TriesForLongestWait(), now}; }

PasswordTries LaterTries(const PasswordTries& kept, const PasswordTries& stored) {
  if (kept.Failed > 0 && kept.LastFailed.isValid() &&
      (!stored.LastFailed.isValid() || kept.LastFailed > stored.LastFailed))
    return kept;
  return stored;
}

PasswordTries ReadPasswordTries(store::Database& db) {
  if (!db.tableName(kTable)) return {};
  store::RecordSet tries = db.openRecordset(kTable);
  if (tries.eof()) return {};
  const QVariant last = tries.field(kLastFailed);
  return {std::max(0, tries.field(kFailed).toInt()),
          last.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(last.toLongLong())};
}

void StorePasswordTries(const PasswordTries& tries) {
  store::Database db = store::Database::open(databasePath());
  StorePasswordTries(db, tries);
}

void StorePasswordTries(store::Database& db, const PasswordTries& tries) {
  db.addMissingTable(kTable);
  store::RecordSet record = db.openRecordset(kTable);
  if (record.eof()) {
    record.addNew();
  } else {
    record.edit();
  }
  record.setField(kFailed, tries.Failed);
  const QDateTime& last = tries.LastFailed;
  record.setField(kLastFailed, last.isValid() ? QVariant(last.toMSecsSinceEpoch()) : QVariant());
  record.update();
}

}  // namespace glim
