#include "platform/window/ListEntries.h"

namespace platform {

int ListEntries::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ListEntries::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return textAt(index.row());
}

QString ListEntries::textAt(int row) const {
  if (row < 0 || row >= count()) return {};
  const qint64 key = keys_[row];
  if (own_[row]) return ownTexts_.value(key);
  const auto read = readTexts_.constFind(key);
  if (read != readTexts_.cend()) return *read;
  if (!texts_) return {};
  return *readTexts_.insert(key, texts_->text(key));
}

void ListEntries::insert(int row, const QString& text) {
  beginInsertRows({}, row, row);
  keys_.insert(keys_.begin() + row, nextOwn_);
  own_.insert(own_.begin() + row, true);
  ownTexts_.insert(nextOwn_++, text);
  endInsertRows();
}

void ListEntries::append(const QStringList& texts) {
  if (texts.isEmpty()) return;
  beginInsertRows({}, count(), count() + static_cast<int>(texts.size()) - 1);
  for (const QString& text : texts) {
    keys_.push_back(nextOwn_);
    own_.push_back(true);
    ownTexts_.insert(nextOwn_++, text);
  }
  endInsertRows();
}

void ListEntries::remove(int row) {
  beginRemoveRows({}, row, row);
  (own_[row] ? ownTexts_ : readTexts_).remove(keys_[row]);
  keys_.erase(keys_.begin() + row);
  own_.erase(own_.begin() + row);
  endRemoveRows();
}

void ListEntries::reset(std::vector<qint64> keys, std::shared_ptr<ListTexts> texts) {
  beginResetModel();
  own_.assign(keys.size(), false);
  keys_ = std::move(keys);
  ownTexts_.clear();
  readTexts_.clear();
  texts_ = std::move(texts);
  endResetModel();
}

void ListEntries::clear() { reset({}, nullptr); }

}  // namespace platform
