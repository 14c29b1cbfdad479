#pragma once
// The first use of Glimmerby on an account: the programs a user starts from
// the desktop (the settings, the idle watcher) lay out the drive with
// glimmerby-install when it has no module yet. A drive that has one is left
// as it is: the installer is run only to make a missing one.
#include <QString>
#include <optional>

namespace firstuse {

// The host path of the drive's module, C:\WINDOWS\GLIMRBY.SCR, once the drive
// has one. When it has none, runs the glimmerby-install that sits beside this
// program (else the one on PATH) and waits for it. nullopt when it is still
// missing afterwards, with what went wrong in *error.
std::optional<QString> moduleOnDrive(QString* error);

}  // namespace firstuse
