// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/ListEntries.h"

#include <QSet>

namespace platform {

int ListEntries::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ListEntries::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  return textAt(index.row());
}

// Looks first among the list's own texts, then among those already read, and asks the source last.
// What the source returns is kept, even an empty text, so a key is read once until its entry is
// removed or the list reset.
QString ListEntries::textAt(int row) const {
  if (row < 0 || row >= count()) return {};
  const qint64 key = keys_[row];
  if (own_[row]) return ownTexts_.value(key);
  const auto read = readTexts_.constFind(key);
  if (read != readTexts_.cend()) return *read;
  if (!texts_) return {};
  return *readTexts_.insert(key, texts_->text(key));
}

// The row must lie within the list; unlike textAt, nothing checks it here.
QString ListEntries::peekAt(int row) const {
  if (own_[row]) return ownTexts_.value(keys_[row]);
  const auto read = readTexts_.constFind(keys_[row]);
  if (read != readTexts_.cend()) return *read;
  return texts_ ? texts_->text(keys_[row]) : QString();
}

// The entries near the start are looked at one by one; beyond them the source
// is read in one pass for the keys whose texts match.
QModelIndexList ListEntries::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                   Qt::MatchFlags flags) const {
  // A hit close to the start costs a few single reads instead of a pass over the source.
  constexpr int kOneByOne = 256;
  if (role != Qt::DisplayRole || hits != 1 || (flags & Qt::MatchTypeMask) != Qt::MatchStartsWith || !start.isValid())
    return QAbstractListModel::match(start, role, value, hits, flags);
  const QString typed = value.toString();
  const Qt::CaseSensitivity cs = flags.testFlag(Qt::MatchCaseSensitive) ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // With 10 entries and a start at row 7, wrapping visits 7, 8, 9, then 0 to 6; without it only 7
  // to 9.
  const int rows = flags.testFlag(Qt::MatchWrap) ? count() : count() - start.row();
  QSet<qint64> matching;
  bool sourceRead = false;
  for (int i = 0; i < rows; ++i) {
    const int row = (start.row() + i) % count();
    bool found = false;
    // Own keys mean nothing to the source, and a text already read may differ from the source's
    // present one, so both are compared as the list shows them.
    if (i < kOneByOne || !texts_ || own_[row] || readTexts_.contains(keys_[row])) {
      found = peekAt(row).startsWith(typed, cs);
    } else {
      if (!sourceRead) {
        texts_->forEach([&](qint64 key, const QString& text) {
          if (text.startsWith(typed, cs)) matching.insert(key);
        });
        sourceRead = true;
      }
      found = matching.contains(keys_[row]);
    }
    if (found) return {index(row)};
  }
  return {};
}

void ListEntries::insert(int row, const QString& text) {
  beginInsertRows({}, row, row);
  // An own key may equal a source's key; the flag at the same position in own_ tells them apart,
  // so both vectors must change together.
  keys_.insert(keys_.begin() + row, nextOwn_);
  own_.insert(own_.begin() + row, true);
  ownTexts_.insert(nextOwn_++, text);
  endInsertRows();
}

void ListEntries::append(const QStringList& texts) {
  if (texts.isEmpty()) return;
  // The last row is inclusive: 3 texts added to 5 entries give rows 5 to 7.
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
  // Takes the size before keys is moved from.
  own_.assign(keys.size(), false);
  keys_ = std::move(keys);
  ownTexts_.clear();
  readTexts_.clear();
  texts_ = std::move(texts);
  endResetModel();
}

void ListEntries::clear() { reset({}, nullptr); }

}  // namespace platform
