// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list editor's texts as its list shows them: read from the open table by
// row id, only for the entries on screen. It keeps the data file open for as
// long as the list shows them.
#include <memory>

#include "platform/window/ListEntries.h"
#include "store/TextColumn.h"

namespace store {
class Database;
}

namespace glim {

class StoredTexts : public platform::ListTexts {
 public:
  StoredTexts(std::shared_ptr<store::Database> db, store::TextColumn column);
  // A row that is gone, or that cannot be read, shows as an empty line.
  QString text(qint64 rowId) override;
  // A table that cannot be read is searched as far as it could be read.
  void forEach(const std::function<void(qint64 rowId, const QString& text)>& each) override;

 private:
  std::shared_ptr<store::Database> db_;
  store::TextColumn column_;
};

}  // namespace glim
