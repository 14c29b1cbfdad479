// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace store {

// Reads bcsavers.ini [Glimmerby] DBDirectory into a 128-character buffer of
// NULs and returns the text before the first NUL (127 characters at most).
// A missing file, section or key gives "". Throws store::Error on any other
// failure.
QString readDataDir();

}  // namespace store
