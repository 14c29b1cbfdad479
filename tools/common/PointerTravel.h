// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells a passer-by's mouse from pointer jitter, for the savers' windows: the
// pointer's place when first seen, and whether it has moved away since.
#include <QPoint>
#include <optional>

class PointerTravel {
 public:
  // The first call notes the place; later ones are true once the pointer is
  // more than a few pixels from it.
  bool movedAway(QPoint where) {
    if (!origin_) {
      origin_ = where;
      return false;
    }
    return (where - *origin_).manhattanLength() > kTolerance;
  }

 private:
  static constexpr int kTolerance = 4;
  std::optional<QPoint> origin_;
};
