// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tools/install/Report.h"

namespace install {

// Creates the database at a path on drive C: when no file of that name
// exists: the schema, the one Params row, the starter quotes and the sample
// saver in Savers. The file appears complete or not at all; an existing
// database is never touched.
Outcome ensureDatabase(const QString& windowsPath);

}  // namespace install
