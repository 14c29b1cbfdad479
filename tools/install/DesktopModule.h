// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The module file of a desktop saver: a small shell script that carries the
// saver's description on its marker line and hands its command line to the
// host program, glimmerby-hack.
#include <QByteArray>
#include <QString>

#include "tools/install/DesktopSavers.h"

namespace install {

// The script for a saver, run through hostProgram (a host path), which gets
// the saver's name and program, the module's own path and the module's
// command line. Every outside text in it (the name, the paths) is
// single-quoted, each an argument of its own of the "--option=value" form
// that the toolkit's own options (-display, -name...) never match, so none
// can change what the script or the host does; the description's line holds
// no line break.
QByteArray desktopModuleScript(const DesktopSaver& saver, const QString& hostProgram);

// True when the file's opening bytes are those of a script written by
// desktopModuleScript: only such files are replaced or removed.
bool isDesktopModule(const QByteArray& opening);

// How many opening bytes isDesktopModule looks at: as many as the marker scan.
constexpr qint64 kDesktopModuleOpening = 65000;

}  // namespace install
