// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tools/install/Report.h"

namespace install {

// Writes key = value into the INI file only when the key is missing there;
// an entry that exists, even an empty one, is never changed. A file named
// without a directory is in C:\WINDOWS.
Outcome ensureIniEntry(const QString& fileName, const QString& section, const QString& key, const QString& value);

// Creates an empty file when no file of that name exists; never touches one
// that does.
Outcome ensureFileExists(const QString& windowsPath);

}  // namespace install
