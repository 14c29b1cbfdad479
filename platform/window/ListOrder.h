#pragma once
// The order of a sorted list, as Windows sorts one: letter case does not
// count, and an accented letter sorts beside its plain one ("éclair" after
// "eclair", before "fig").
#include <QString>
#include <functional>

namespace platform {

// Negative when a comes before b, 0 when they sort alike, positive after.
int compareInListOrder(const QString& a, const QString& b);

// Where a new text goes in a sorted list of count texts: after every text
// that sorts before it or alike, so that equal texts stay in the order they
// were added.
int placeInListOrder(int count, const std::function<QString(int)>& textAt, const QString& text);

}  // namespace platform
