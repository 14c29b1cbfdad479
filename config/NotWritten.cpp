// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/NotWritten.h"

#include "config/Warnings.h"
#include "platform/window/MessageBoxes.h"

namespace glim {

void ReportNotWritten(const QString& whatWasNotDone) {
  Warn(QStringLiteral("Sorry, but the Glimmerby data file can not be written.\n") + whatWasNotDone,
       platform::MB_ICONSTOP, QStringLiteral("Uh oh!"));
}

}  // namespace glim
