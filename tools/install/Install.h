// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace install {

// Where the installation takes what it places.
struct Sources {
  QString binDir;                 // the installer's own directory
  QString desktopSaverDir;        // the desktop's own savers' programs
  QString desktopSaverConfigDir;  // and their description files
  bool sessionEntries = false;    // the user's sessions are to start the idle watcher on this drive
};

// Brings the current drive C: up to a working installation, reporting each
// thing created, replaced, removed, kept or tightened, and leaves the drive
// closed to other users. With sources.sessionEntries the user's sessions
// start the idle watcher from sources.binDir. Throws InstallError or
// store::Error when a step fails.
void installAll(const Sources& sources);

}  // namespace install
