// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "config/AboutIt.h"
#include "config/Config.h"
#include "config/DBAdd.h"
#include "config/DBForm.h"

namespace glim {

// The configuration windows. Each lives as long as this object, normally the
// whole process; creating it registers them by name.
struct ConfigWindows {
  ConfigWindows();

  Config config;
  DBForm dbForm;
  DBAdd dbAdd;
  AboutIt aboutIt;
};

}  // namespace glim
