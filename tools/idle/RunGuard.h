// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a run must be kept covered when it dies: it is this program's own
// module, and its settings guard quitting with a password.
#include <QString>
#include <chrono>
#include <optional>

#include "store/Database.h"

namespace idle {

struct GuardReading {
  bool guarded = false;
  // The stored password (its hash, or the plain text of an older data file)
  // of a guarded run: what an entry is checked against when the run itself
  // cannot read it any more. Held in memory only and never said anywhere.
  // Not known when the settings were locked.
  std::optional<QString> password;
  QString problem;  // why the settings could not be read; empty when they were
};

// For the program of a run's command line: another module is never guarded;
// this program's own (the same file on the drive as C:\WINDOWS\GLIMRBY.SCR,
// however the path is spelt) is guarded when the Params row of the database
// that bcsavers.ini names has UsePassword True and a password set. Settings
// that another process keeps locked past the wait may guard the run: it is
// taken as guarded, its password not known. Settings that cannot be read at
// all (no file, a damaged one) guard nothing: the module cannot check a
// password from them either.
GuardReading readRunGuard(const QString& commandLine, std::chrono::milliseconds wait = store::kWriteWait);

}  // namespace idle
