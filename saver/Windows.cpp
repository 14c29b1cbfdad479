// SPDX-License-Identifier: GPL-3.0-or-later
#include "saver/Windows.h"

namespace glim {

SaverWindows::SaverWindows() {
  platform::registerForm(blankForm);
  platform::registerForm(banner);
  platform::registerForm(feature);
  platform::registerForm(pass);
}

}  // namespace glim
