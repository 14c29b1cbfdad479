// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/Resume.h"

#include "main/Shared.h"
#include "platform/Services.h"
#include "platform/window/Form.h"

namespace glim {

// A test run starts here too, without passing through Main.
void ResumeSaver(BannerRestart restart) {
  platform::services().windows->setRunMode(true);
  platform::Form& banner = platform::form(QStringLiteral("Banner"));
  run.RunState = 1;
  banner.timer(QStringLiteral("Timer2")).setEnabled(true);
  run.InputArmed = False;
  if (restart == BannerRestart::UnloadReload) banner.unload();
  banner.load();
}

}  // namespace glim
