#pragma once
#include "config/Config.h"

namespace glim {

// The configuration windows. Each lives as long as this object, normally the
// whole process; creating it registers them by name.
struct ConfigWindows {
  ConfigWindows();

  Config config;
};

}  // namespace glim
