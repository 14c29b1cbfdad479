#include "config/Windows.h"

namespace glim {

ConfigWindows::ConfigWindows() { platform::registerForm(config); }

}  // namespace glim
