#pragma once
#include "tools/install/Report.h"

namespace install {

enum class FileKind { Executable, Data };

// Places a host file of the build at a path on drive C: when no file is there
// or the one there differs in content (or, for an executable, cannot be
// executed). A missing source is an error.
Outcome ensureCopy(const QString& sourceHostPath, const QString& windowsPath, FileKind kind);

}  // namespace install
