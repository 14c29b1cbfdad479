// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace install {

// Starts the idle watcher idleProgram (a host path) with the user's sessions: the systemd user unit
// $XDG_CONFIG_HOME/systemd/user/glimmerby-idle.service, enabled for the
// graphical session when it is first written, and the XDG autostart entry
// $XDG_CONFIG_HOME/autostart/glimmerby-idle.desktop, both running
// idleProgram on the drive at root. Each file is written from its template
// in the source tree with a fingerprint of its text; a file whose text no
// longer matches its fingerprint was changed by its owner and is kept as it
// is. Throws InstallError when a file cannot be written.
void installSessionFiles(const QString& idleProgram, const QString& root);

// Where the sessions are not to be pointed at this drive: removes those two
// files (and the unit's link) when glimmerby-install wrote them unchanged and
// the program they run is gone, as a build tree's since removed, so that the
// package's own entries of those names come into force again. Anything else
// is left as it is. Throws InstallError when a file cannot be removed.
void removeDanglingSessionFiles();

}  // namespace install
