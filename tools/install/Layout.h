// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the installation puts things on drive C:.
#include <QString>

namespace install {

inline const QString kSystemDir = QStringLiteral("C:\\WINDOWS\\SYSTEM");
inline const QString kDataDir = QStringLiteral("C:\\GLIMMER");
inline const QString kDatabasePath = QStringLiteral("C:\\GLIMMER\\GLIMRBY.MDB");
inline const QString kModuleFile = QStringLiteral("GLIMRBY.SCR");
inline const QString kSampleSaverFile = QStringLiteral("STARS.SCR");
inline const QString kSelectionProgram = QStringLiteral("C:\\GLIMMER\\INCLUDE.EXE");
inline const QString kHelpFile = QStringLiteral("C:\\GLIMMER\\GLIMRBY.HLP");

// The files of the build or the package that become those four.
inline const QString kModuleBinary = QStringLiteral("glimmerby");
inline const QString kSampleSaverBinary = QStringLiteral("starfield");
inline const QString kSelectionBinary = QStringLiteral("glimmerby-select");
inline const QString kHelpFileSource = QStringLiteral("GLIMRBY.HLP");
// The program that the desktop savers' modules hand over to.
inline const QString kDesktopSaverHost = QStringLiteral("glimmerby-hack");
// The idle watcher that the user's sessions start.
inline const QString kIdleWatcher = QStringLiteral("glimmerby-idle");

}  // namespace install
