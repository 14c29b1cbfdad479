// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/WineMissing.h"

#include "config/Warnings.h"
#include "platform/Services.h"
#include "platform/system/Wine.h"
#include "platform/window/MessageBoxes.h"

namespace glim {

bool SaidWineMissing(const QString& saverFile) {
  if (!platform::services().starter->windowsProgramWithoutWine(saverFile)) return false;
  Warn(platform::wineMissingText(), platform::MB_ICONEXCLAMATION, QStringLiteral("Uh oh!"));
  return true;
}

}  // namespace glim
