#include "main/Resume.h"

#include "main/Shared.h"
#include "platform/window/Form.h"

namespace glim {

void ResumeSaver(BannerRestart restart) {
  platform::Form& banner = platform::form(QStringLiteral("Banner"));
  run.RunState = 1;
  banner.timer(QStringLiteral("Timer2")).setEnabled(true);
  run.InputArmed = False;
  if (restart == BannerRestart::UnloadReload) banner.unload();
  banner.load();
}

}  // namespace glim
