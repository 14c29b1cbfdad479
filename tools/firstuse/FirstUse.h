// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drive as the installed package needs it: the settings lay it out with
// glimmerby-install when it has no module yet, and leave a drive that has
// one as it is; each start of the idle watcher runs the installer again, so
// that after an upgrade the drive's copies of the programs are the new ones.
// The installer keeps the database with its quotes and settings, and the
// INI entries.
#include <QString>
#include <optional>

namespace firstuse {

// The module that the installation places and the configuration dialog
// names in system.ini.
inline const QString kDriveModule = QStringLiteral("C:\\WINDOWS\\GLIMRBY.SCR");

// The program of that name beside this one, else the one on PATH; empty
// when there is neither.
QString findProgram(const QString& name);

// The host path of the drive's module, C:\WINDOWS\GLIMRBY.SCR, once the drive
// has one. When it has none, runs the glimmerby-install that sits beside this
// program (else the one on PATH) and waits for it. nullopt when it is still
// missing afterwards, with what went wrong in *error.
std::optional<QString> moduleOnDrive(QString* error);

// Runs the installer (found as above) on the drive whatever it holds, and
// waits for it: lays out an empty drive, replaces program copies that differ
// from the installed programs, and leaves the user's session entries alone.
// Returns what went wrong; empty when it ran to a good end.
QString refreshDrive();

}  // namespace firstuse
