// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The description a screen-saver module states inside its own file, as the
// configuration dialog and the selection program name modules. This system's
// own modules state "SCRNSAVE:" (or "SCRNSAVE :") and the name up to a NUL,
// else the text after "Screen Saver.", in their first 65000 bytes. A Windows
// PE file states string 1 of its string table; a 16-bit NE file its module
// description, which begins with "SCRNSAVE". Where the file states none, or
// its headers are damaged, it is named by its file name without extension.
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/system/WindowsModule.h"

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

// The description found in the bytes of a module named fileName
// ("STARS.SCR"), read through bytes, whose first kModuleHeadBytes are head.
// A marker with no NUL after it ends at the first line break, or at the end
// of the head. Leading and trailing blanks are removed; a description left
// blank gives way to the file name.
QString moduleDescription(ModuleBytes& bytes, const QByteArray& head, const QString& fileName);
// The same of a whole module held in memory.
QString moduleDescription(const QByteArray& module, const QString& fileName);

// The kind of the module at a host path; Host for a file that cannot be read.
ModuleKind hostModuleKind(const QString& hostPath);

// The description of the module at a Windows path; a file that cannot be read
// is named by its file name without extension.
QString readModuleDescription(const QString& windowsPath);

}  // namespace platform
