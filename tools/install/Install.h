#pragma once
#include <QString>

namespace install {

// Brings the current drive C: up to a working installation, reporting one
// line per thing created or kept. binDir holds the executables to place and
// the idle watcher that the user's sessions start.
// Throws InstallError or store::Error when a step fails.
void installAll(const QString& binDir);

}  // namespace install
