#pragma once
// The order of a sorted list, as Windows sorts one: letter case does not
// count, and an accented letter sorts beside its plain one ("éclair" after
// "eclair", before "fig").
#include <QString>

namespace platform {

// Negative when a comes before b, 0 when they sort alike, positive after.
int compareInListOrder(const QString& a, const QString& b);

}  // namespace platform
