// SPDX-License-Identifier: GPL-3.0-or-later
#include "main/TestRunEnd.h"

#include "platform/Services.h"
#include "platform/window/Form.h"

namespace glim {

void ReturnToConfig() {
  platform::services().windows->setRunMode(false);
  platform::Form& config = platform::form(QStringLiteral("Config"));
  config.show();
  platform::services().windows->activate(config.window());
}

}  // namespace glim
