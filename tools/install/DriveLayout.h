// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tools/install/Report.h"

namespace install {

// Creates a host directory and its parents when missing.
Outcome ensureHostDirectory(const QString& hostDir);
// The same for a directory on drive C:, which only its owner may enter.
Outcome ensureDirectory(const QString& windowsDir);

}  // namespace install
