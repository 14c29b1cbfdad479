// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A directory of the drive listed with a wildcard; whether a file is there.
#include <QString>
#include <QStringList>

namespace platform {

// The names, without directory, of the files that a pattern such as
// "C:\WINDOWS\*.SCR" matches: its last component, with "*" and "?", is
// matched ignoring case, as the classic file system does. Directories are
// not listed. The names come in the order the file system returns them; a
// directory that does not exist lists nothing.
QStringList listFiles(const QString& windowsPattern);

// Whether a file (not a directory) lies at the Windows path, readable or not.
bool fileExists(const QString& windowsPath);

}  // namespace platform
