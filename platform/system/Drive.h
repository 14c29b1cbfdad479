// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The virtual drive C: that the program's Windows paths live on.
#include <QString>
#include <optional>

namespace platform {

// The host directory that is drive C:. $GLIMMERBY_ROOT, else
// $XDG_DATA_HOME/glimmerby/drive_c (~/.local/share/glimmerby/drive_c).
QString driveRoot();
// The user's own drive, where driveRoot() is when $GLIMMERBY_ROOT is not set.
QString defaultDriveRoot();

// Replaces the root for the rest of the process (tests, --root of the tools).
// Also sets GLIMMERBY_ROOT so that started programs see the same drive; an
// empty hostDir clears it, back to the default root.
void setDriveRoot(const QString& hostDir);

// "C:\WINDOWS": the current directory of every relative path.
inline const QString kWindowsDir = QStringLiteral("C:\\WINDOWS");

// Maps a Windows path to a host path. Drive "C:" (any case, with or without a
// separator after it) is the root; "\" and "/" both separate; a leading
// separator starts at the root; a relative path, the empty one included,
// starts at C:\WINDOWS; "." is skipped; ".." at the root stays at the root.
// Each component is matched case-insensitively against what exists (an exact
// match first); from the first component that does not exist on, the names
// are kept as given.
// Returns nullopt for any other drive letter ("path not found").
std::optional<QString> toHostPath(const QString& windowsPath);

// Maps a host path under the root back to "C:\..." (for messages and tools).
// Returns nullopt when the path is outside the root.
std::optional<QString> toWindowsPath(const QString& hostPath);

}  // namespace platform
