// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows programs, such as the owner's old screen savers, run through wine.
// They run in a wine prefix of Glimmerby's own beside the drive, whose drive
// C: is the drive itself: a Windows program sees Glimmerby's C:\WINDOWS as
// its Windows directory (wine matches its "C:\windows" to it regardless of
// letter case), and keeps its INI files where Glimmerby's are.
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/system/Launch.h"

namespace platform {

class WineRunner {
 public:
  virtual ~WineRunner() = default;
  // True when wine is installed.
  virtual bool available() = 0;
  // Starts the Windows program of command through wine, detached, and
  // returns a start code: 31 when wine is not installed (said once on
  // standard error), 0 when it cannot be started, else 33. pid receives the
  // started process's id when given.
  virtual int start(const HostCommand& command, qint64* pid) = 0;
  // Ends every program that wine runs in Glimmerby's prefix, with wine's
  // own processes there, without waiting for them.
  virtual void endAll() = 0;
};

// The host's: wine and wineserver from PATH.
std::unique_ptr<WineRunner> makeHostWineRunner();

// The prefix for the drive at a host directory: "<drive>.wine" beside it.
QString winePrefixFor(const QString& driveRoot);

// Makes the prefix for the drive in use and waits until wine has set it up,
// so that the first Windows saver starts without that wait.
enum class PrefixMade { Now, Already, NoWine, Failed };
PrefixMade makeWinePrefix();

// What the box says when a Windows saver is chosen and wine is missing.
QString wineMissingText();

}  // namespace platform
