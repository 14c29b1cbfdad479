// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/RandomRow.h"

#include "main/Palette.h"
#include "main/Shared.h"
#include "store/Database.h"
#include "store/Error.h"
#include "store/RecordSet.h"

namespace glim {

namespace {

constexpr int kMaxDraws = 50;

enum class Draw { Found, Missed, Empty };

Draw DrawOnce(const QString& table, const QString& field, QString& value) {
  store::Database db = store::Database::open(databasePath());
  store::RecordSet rows = db.openRecordset(table);
  rows.setIndex(QStringLiteral("RecNum"));
  const int n = rows.recordCount();
  if (n == 0) return Draw::Empty;
  rows.seek(RandomIndex(n));
  if (rows.noMatch()) return Draw::Missed;
  value = store::toText(rows.field(field));
  return Draw::Found;
}

}  // namespace

std::optional<QString> DrawRandomRow(const QString& table, const QString& field,
                                     const std::function<void()>& onError) {
  bool reported = false;
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    try {
      QString value;
      switch (DrawOnce(table, field, value)) {
        case Draw::Found: return value;
        case Draw::Empty: return std::nullopt;
        case Draw::Missed: break;
      }
    } catch (const store::Error&) {
      if (!reported && onError) onError();
      reported = true;
    }
  }
  return std::nullopt;
}

}  // namespace glim
