// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The configuration dialog's window, controls and menus as designed.
#include <vector>

#include "platform/window/Form.h"

namespace glim {

platform::FormDesign ConfigDesign();
std::vector<platform::ControlDesign> ConfigControls();

}  // namespace glim
