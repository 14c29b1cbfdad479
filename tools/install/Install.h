#pragma once
#include <QString>

namespace install {

// Where the installation takes what it places.
struct Sources {
  QString binDir;                 // the installer's own directory
  QString desktopSaverDir;        // the desktop's own savers' programs
  QString desktopSaverConfigDir;  // and their description files
};

// Brings the current drive C: up to a working installation, reporting one
// line per thing created, replaced, removed or kept. Throws InstallError or
// store::Error when a step fails.
void installAll(const Sources& sources);

}  // namespace install
