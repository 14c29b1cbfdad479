// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Palette.h"

#include <array>

#include "platform/Services.h"

namespace glim {

QColor QBColor(int index) {
  static const std::array<QColor, 16> palette = {
      QColor(0, 0, 0),       QColor(0, 0, 128),   QColor(0, 128, 0),     QColor(0, 128, 128),
      QColor(128, 0, 0),     QColor(128, 0, 128), QColor(128, 128, 0),   QColor(192, 192, 192),
      QColor(128, 128, 128), QColor(0, 0, 255),   QColor(0, 255, 0),     QColor(0, 255, 255),
      QColor(255, 0, 0),     QColor(255, 0, 255), QColor(255, 255, 0),   QColor(255, 255, 255),
  };
  return palette.at(static_cast<size_t>(index));
}

int RandomIndex(int n) {
  auto& random = *platform::services().random;
  random.randomize();
  return static_cast<int>(n * random.rnd() + 1);
}

}  // namespace glim
