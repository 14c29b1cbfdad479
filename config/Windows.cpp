// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/Windows.h"

namespace glim {

ConfigWindows::ConfigWindows() {
  platform::registerForm(config);
  platform::registerForm(dbForm);
  platform::registerForm(dbAdd);
  platform::registerForm(aboutIt);
}

}  // namespace glim
