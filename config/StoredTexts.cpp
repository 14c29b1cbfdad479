// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/StoredTexts.h"

#include "store/Error.h"

namespace glim {

StoredTexts::StoredTexts(std::shared_ptr<store::Database> db, store::TextColumn column)
    : db_(std::move(db)), column_(std::move(column)) {}

QString StoredTexts::text(qint64 rowId) {
  try {
    return column_.at(rowId).value_or(QString());
  } catch (const store::Error&) {
    return {};
  }
}

void StoredTexts::forEach(const std::function<void(qint64 rowId, const QString& text)>& each) {
  try {
    column_.forEach(each);
  } catch (const store::Error&) {
  }
}

}  // namespace glim
