// SPDX-License-Identifier: GPL-3.0-or-later
#include "messages/Windows.h"

namespace glim {

MessageWindows::MessageWindows() {
  platform::registerForm(messager);
  platform::registerForm(reader);
}

}  // namespace glim
