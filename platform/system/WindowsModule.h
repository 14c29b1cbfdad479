// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The headers of Windows executables, as far as a screen saver's kind and
// description go: a PE file (32-bit or 64-bit) states its description as
// string 1 of its string table, a 16-bit NE file in its module description
// (the first entry of its non-resident name table).
#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/system/ModuleBytes.h"

namespace platform {

enum class ModuleKind {
  Host,  // anything that is not a Windows executable: this system's own modules
  Pe32,
  Pe64,
  Ne,
};

// A Windows description longer than this is taken for damage.
inline constexpr qsizetype kMaxWindowsDescription = 255;

// The kind that the file's headers state.
ModuleKind moduleKind(ModuleBytes& bytes);

// String 1 of a PE file's string table in the first language the table
// holds, blank-trimmed; nullopt when there is none, when it is empty or too
// long, or when the headers on the way are damaged.
std::optional<QString> peDescription(ModuleBytes& bytes);

// The module description of an NE file, as its bytes read; nullopt when the
// headers on the way are damaged.
std::optional<QByteArray> neModuleDescription(ModuleBytes& bytes);

}  // namespace platform
