#pragma once
// Whether the X display can power its monitor down (the DPMS extension), for
// the settings that set the power time.
#include <optional>

namespace platform {

// True when the server of $DISPLAY has DPMS, false when it has not; nullopt
// when that cannot be told (no server answers).
std::optional<bool> displayHasDpms();

}  // namespace platform
