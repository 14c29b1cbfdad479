// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/ListOrder.h"

#include <malloc.h>
#include <unicode/ucol.h>

#include <QLocale>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Set up as Qt's collator sets up the locale's, ignoring case: the secondary
// strength keeps accents and drops case. In the "C" locale the letters would
// go by their code, so the order is then the English one.
UCollator* openListOrder() {
  const QLocale locale = QLocale().language() == QLocale::C ? QLocale(QLocale::English) : QLocale();
  const QByteArray name = locale.bcp47Name().replace(QLatin1Char('-'), QLatin1Char('_')).toLatin1();
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(name.constData(), &status);
  if (U_FAILURE(status)) {
    status = U_ZERO_ERROR;
    collator = ucol_open("", &status);
  }
  const std::pair<UColAttribute, UColAttributeValue> attributes[] = {
      {UCOL_NORMALIZATION_MODE, UCOL_ON},
      {UCOL_STRENGTH, UCOL_SECONDARY},
      {UCOL_NUMERIC_COLLATION, UCOL_OFF},
      {UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE},
  };
  for (const auto& [attribute, value] : attributes) {
    status = U_ZERO_ERROR;
    ucol_setAttribute(collator, attribute, value, &status);
  }
  return collator;
}

const UCollator* listOrder() {
  static const UCollator* const collator = openListOrder();
  return collator;
}

const UChar* units(const QString& text) { return reinterpret_cast<const UChar*>(text.utf16()); }

}  // namespace

int compareInListOrder(const QString& a, const QString& b) {
  return ucol_strcoll(listOrder(), units(a), static_cast<int32_t>(a.size()), units(b), static_cast<int32_t>(b.size()));
}

int placeInListOrder(int count, const std::function<QString(int)>& textAt, const QString& text) {
  int low = 0;
  for (int high = count; low < high;) {
    const int middle = (low + high) / 2;
    if (compareInListOrder(textAt(middle), text) <= 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

void ListOrderSort::add(qint64 key, const QString& text) {
  const auto at = static_cast<std::uint32_t>(collationKeys_.size());
  // Room for the usual key; a longer one is asked for again with its size.
  const auto room = static_cast<int32_t>(2 * text.size() + 16);
  collationKeys_.resize(at + room);
  const auto length = static_cast<int32_t>(text.size());
  int32_t size = ucol_getSortKey(listOrder(), units(text), length, collationKeys_.data() + at, room);
  if (size > room) {
    collationKeys_.resize(at + size);
    size = ucol_getSortKey(listOrder(), units(text), length, collationKeys_.data() + at, size);
  }
  // A text the collator could not take still gets an (empty) key.
  collationKeys_.resize(at + std::max<int32_t>(size, 1));
  if (size <= 0) collationKeys_[at] = 0;
  std::uint64_t head = 0;
  for (int32_t i = 0; i < 8; ++i) head = head << 8 | (i < size ? collationKeys_[at + i] : 0);
  entries_.push_back({head, at, key});
}

std::vector<qint64> ListOrderSort::take() {
  const auto* keys = reinterpret_cast<const char*>(collationKeys_.data());
  std::stable_sort(entries_.begin(), entries_.end(), [keys](const Entry& a, const Entry& b) {
    if (a.head != b.head) return a.head < b.head;
    return std::strcmp(keys + a.at, keys + b.at) < 0;
  });
  std::vector<qint64> sorted;
  sorted.reserve(entries_.size());
  for (const Entry& entry : entries_) sorted.push_back(entry.key);
  entries_ = {};
  collationKeys_ = {};
  // The keys' blocks go back to the system, not to the heap's free store:
  // after a large sort they would otherwise stay resident with the process.
  malloc_trim(0);
  return sorted;
}

}  // namespace platform
