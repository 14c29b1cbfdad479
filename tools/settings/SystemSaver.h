// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's screen-saver entries as the Screen Saver window shows them:
// system.ini [boot] ScrnSave.EXE, and WIN.INI [Windows] ScreenSaveActive,
// ScreenSaveTimeOut (seconds, shown in whole minutes) and
// ScreenSavePowerOff (minutes until the monitor is powered off; 0 never).
#include <QString>

#include "tools/idle/SaverSettings.h"

namespace settings {

inline constexpr int kLongestDelayMinutes = 99999;

struct SystemSaver {
  QString module;  // a Windows path; empty when none is named
  bool active = false;
  int delayMinutes = 10;
  int powerOffMinutes = idle::kDefaultPowerOffMinutes;

  bool operator==(const SystemSaver&) const = default;
};

// Reads the entries as the idle watcher reads them; a time-out that is not
// a whole number of minutes is shown rounded up, and either time is cut to
// the longest the window takes.
SystemSaver readSystemSaver();

// Writes the entries that differ from before, each through the profile
// writer that the configuration dialog uses, so that the rest of both files
// keeps its bytes. Returns false when one could not be written.
bool writeSystemSaver(const SystemSaver& before, const SystemSaver& after);

}  // namespace settings
