#pragma once
// Whether a run must be kept covered when it dies: it is this program's own
// module, and its settings guard quitting with a password.
#include <QString>

namespace idle {

struct GuardReading {
  bool guarded = false;
  QString problem;  // why the settings could not be read; empty when they were
};

// For the program of a run's command line: another module is never guarded;
// this program's own (the same file on the drive as C:\WINDOWS\GLIMRBY.SCR,
// however the path is spelt) is guarded when the Params row of the database
// that bcsavers.ini names has UsePassword True and a password set. Settings
// that cannot be read guard nothing: the module cannot check a password
// from them either.
GuardReading readRunGuard(const QString& commandLine);

}  // namespace idle
