// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop savers' modules in C:\WINDOWS, kept in line with the savers
// that are installed.
#include <QStringList>
#include <vector>

#include "tools/install/DesktopSavers.h"

namespace install {

// Writes a module for each saver, run through hostProgram, and removes the
// modules written earlier whose saver is gone. Files that are not such
// modules are never touched, and their names stay theirs. Reports one line
// for each module; returns the file names of the modules created.
QStringList syncDesktopModules(const std::vector<DesktopSaver>& savers, const QString& hostProgram);

}  // namespace install
