// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "tools/install/Report.h"

namespace install {

// Places an executable host file at a path on drive C:, executable, when no
// file is there or the one there differs in content or cannot be executed. A
// missing source is an error.
Outcome ensureExecutableCopy(const QString& sourceHostPath, const QString& windowsPath);

// The same for a file of the given content.
Outcome ensureExecutableFile(const QByteArray& content, const QString& windowsPath);

// Places a data file (the help file) the same way, readable and not
// executable.
Outcome ensureDataFileCopy(const QString& sourceHostPath, const QString& windowsPath);

}  // namespace install
