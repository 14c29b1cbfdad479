// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One settings dialog per drive on a display: a second "Glimmerby Settings"
// brings the dialog that is open forward instead of opening another one over
// the same settings. The dialog is the drive's module run with "/c" by this
// program (its process has the module's file as its program); a plain "/c"
// started by hand keeps its own rule and opens whatever runs.
#include <QString>

namespace settings {

// True when a configuration dialog of this module is open on this display;
// it has been brought to the front with the keyboard focus (restored first
// where a window manager had it minimised).
bool bringOpenDialogForward(const QString& moduleHostPath);

}  // namespace settings
