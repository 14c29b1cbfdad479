// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Warnings.h"

#include "platform/Services.h"

namespace glim {

bool Confirm(const QString& text) {
  platform::Services& services = platform::services();
  services.beeper->beep();
  return services.messageBoxes->show(text, platform::MB_YESNO + platform::MB_ICONQUESTION,
                                     QStringLiteral("Are you sure?")) != platform::IDNO;
}

void Warn(const QString& text, int icon, const QString& title) {
  platform::Services& services = platform::services();
  services.beeper->beep();
  services.messageBoxes->show(text, platform::MB_OK + icon, title);
}

}  // namespace glim
