// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/CharacterLimit.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace platform {

namespace {

// The positions between characters, both ends included.
std::vector<qsizetype> characterBoundaries(const QString& text) {
  std::vector<qsizetype> boundaries{0};
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
  while (finder.toNextBoundary() > 0) boundaries.push_back(finder.position());
  return boundaries;
}

}  // namespace

int characterCount(const QString& text) {
  if (text.isEmpty()) return 0;
  return static_cast<int>(characterBoundaries(text).size()) - 1;
}

// A longer start never holds fewer characters, so the longest start that
// fits is found by halving.
QString fitInsertion(const QString& text, int from, int to, const QString& inserted, int limit) {
  if (limit <= 0 || inserted.isEmpty()) return inserted;
  const QString before = text.left(from);
  const QString after = text.mid(to);
  const int allowed = std::max(limit, characterCount(text));
  const auto fits = [&](qsizetype length) {
    return characterCount(before + inserted.left(length) + after) <= allowed;
  };
  if (fits(inserted.size())) return inserted;
  const std::vector<qsizetype> boundaries = characterBoundaries(inserted);
  std::size_t low = 0;  // fits (the empty start always does, or nothing would)
  std::size_t high = boundaries.size() - 1;  // does not fit
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (fits(boundaries[middle]) ? low : high) = middle;
  }
  return inserted.left(boundaries[low]);
}

}  // namespace platform
