#pragma once
// Files on the drive as the program reads them: a directory listed with a
// wildcard, and the first bytes of a file.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// The names, without directory, of the files that a pattern such as
// "C:\WINDOWS\*.SCR" matches: its last component, with "*" and "?", is
// matched ignoring case, as the classic file system does. Directories are
// not listed. The names come in the order the file system returns them; a
// directory that does not exist lists nothing.
QStringList listFiles(const QString& windowsPattern);

// The first maxBytes bytes of a file, or the whole file when it is shorter;
// nullopt when it cannot be opened or read.
std::optional<QByteArray> readFileStart(const QString& windowsPath, qint64 maxBytes);

}  // namespace platform
