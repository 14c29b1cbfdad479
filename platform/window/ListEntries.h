// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries of a list box, in their order: texts the list holds itself,
// and entries listed by a key whose texts are read from their source only
// when asked for (the rows on screen). A long list so costs a key per entry,
// not a text and an item. A keyed entry's text, once read, is kept: the list
// goes on showing what it showed, as one that holds its texts does, even when
// the source changes meanwhile (the entry editor finds the entry it edited
// by its old text after the row is gone).
#include <QAbstractListModel>
#include <QHash>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

// Where the texts of keyed entries come from.
class ListTexts {
 public:
  virtual ~ListTexts() = default;
  // The text of the entry listed with key; empty when the source has none.
  virtual QString text(qint64 key) = 0;
  // Calls each with every key the source has and its text, in any order (a
  // search through the whole list, in one pass over the source).
  virtual void forEach(const std::function<void(qint64 key, const QString& text)>& each) = 0;
};

class ListEntries : public QAbstractListModel {
  Q_OBJECT
 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // The type-ahead search (the entries whose text starts with what was
  // typed) reads the source once for the whole list, and keeps no text.
  QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits,
                        Qt::MatchFlags flags) const override;

  int count() const { return static_cast<int>(keys_.size()); }
  // The text at a position; empty outside the list.
  QString textAt(int row) const;
  // A text of its own, at a position from 0 to count().
  void insert(int row, const QString& text);
  // Texts of their own at the end.
  void append(const QStringList& texts);
  void remove(int row);
  // Lists the keyed entries in the order given, in place of every entry.
  void reset(std::vector<qint64> keys, std::shared_ptr<ListTexts> texts);
  void clear();

 private:
  // The text at a position as textAt reads it, without keeping it.
  QString peekAt(int row) const;

  std::vector<qint64> keys_;
  std::vector<bool> own_;                // per entry: its key names one of ownTexts_
  QHash<qint64, QString> ownTexts_;
  mutable QHash<qint64, QString> readTexts_;  // keyed entries' texts, as read
  qint64 nextOwn_ = 0;
  std::shared_ptr<ListTexts> texts_;
};

}  // namespace platform
