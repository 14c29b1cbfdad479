// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every window of the module, created and registered together: the executable
// holds one set for the whole process, and the check of the layout walks
// whatever it registers.
#include "config/Windows.h"
#include "messages/Windows.h"
#include "saver/Windows.h"

namespace glim {

struct ModuleWindows {
  SaverWindows saver;
  MessageWindows messages;
  ConfigWindows config;
};

}  // namespace glim
