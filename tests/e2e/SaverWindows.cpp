// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/SaverWindows.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"

namespace e2e {

std::optional<QRect> menuOf(qint64 pid, int timeoutMs) {
  std::optional<QRect> menu;
  pollUntil(
      [&] {
        for (const QString& id : visibleWindowsOf(pid)) {
          const std::optional<QRect> place = geometryOf(id);
          if (place && place->width() == kMenuWidthPx) menu = place;
        }
        return menu.has_value();
      },
      timeoutMs);
  return menu;
}

}  // namespace e2e
