// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order of a sorted list, as Windows sorts one: letter case does not
// count, and an accented letter sorts beside its plain one ("éclair" after
// "eclair", before "fig"). It is the locale's collation (the English one in
// the "C" locale), the same one Qt's collator uses, ignoring case.
#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

// Negative when a comes before b, 0 when they sort alike, positive after.
int compareInListOrder(const QString& a, const QString& b);

// Where a new text goes in a sorted list of count texts: after every text
// that sorts before it or alike, so that equal texts stay in the order they
// were added.
int placeInListOrder(int count, const std::function<QString(int)>& textAt, const QString& text);

// Puts keyed texts in list order for a list filled in one step. Each text is
// turned into its collation key as it is added and is not kept; the keys sit
// in one block that goes with the sort, so a large list costs them only while
// it is sorted. Texts that sort alike keep the order they were added in.
class ListOrderSort {
 public:
  void add(qint64 key, const QString& text);
  // The keys in list order; the sort is empty afterwards.
  std::vector<qint64> take();

 private:
  struct Entry {
    std::uint64_t head;  // the collation key's first bytes, most significant first
    std::uint32_t at;    // where the whole key starts in collationKeys_
    qint64 key;
  };
  std::vector<Entry> entries_;
  std::vector<std::uint8_t> collationKeys_;  // each ends in a zero byte
};

}  // namespace platform
