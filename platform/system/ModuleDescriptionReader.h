#pragma once
// The description a screen-saver module states inside its own file, as the
// configuration dialog and the selection program name modules: "SCRNSAVE:"
// (or "SCRNSAVE :") and the name up to a NUL, else the text after "Screen
// Saver.", else the file name without its extension. Only the first 65000
// bytes of the file are searched.
#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

inline constexpr qint64 kModuleHeadBytes = 65000;

// The first kModuleHeadBytes bytes of the file at a Windows path (the whole
// file when shorter); nullopt when it is no regular file or cannot be read.
std::optional<QByteArray> readModuleHead(const QString& windowsPath);

// The same of a file named by its host path (the running program's own).
std::optional<QByteArray> readHostModuleHead(const QString& hostPath);

// The description that the bytes read state with either marker; nullopt
// when they state none.
std::optional<QString> statedDescription(const QByteArray& head);

// The description found in the bytes read from a module named fileName
// ("STARS.SCR"). A marker with no NUL after it ends at the first line break,
// or at the end of the bytes. Leading and trailing blanks are removed; a
// description left blank gives way to the file name.
QString moduleDescription(const QByteArray& head, const QString& fileName);

// The description of the module at a Windows path; a file that cannot be read
// is named by its file name without extension.
QString readModuleDescription(const QString& windowsPath);

}  // namespace platform
