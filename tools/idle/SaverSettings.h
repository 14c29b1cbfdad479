// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system's screen-saver entries on the drive, as the idle watcher reads
// them: WIN.INI [Windows] ScreenSaveActive and ScreenSaveTimeOut, and
// system.ini [boot] ScrnSave.EXE.
#include <QString>
#include <QStringList>

namespace idle {

// Used when ScreenSaveTimeOut is missing, not a positive number of seconds,
// or more than the longest time-out.
inline constexpr int kDefaultTimeoutSeconds = 600;
inline constexpr int kLongestTimeoutSeconds = 2147483647;
// WIN.INI [Windows] ScreenSavePowerOff: the minutes of a run after which the
// monitor is turned off, 0 for never; missing or not such a number, 4 hours.
inline constexpr int kDefaultPowerOffMinutes = 240;
inline constexpr int kLongestPowerOffMinutes = kLongestTimeoutSeconds / 60;

struct SaverSettings {
  bool active = false;  // ScreenSaveActive is 1
  int timeoutSeconds = kDefaultTimeoutSeconds;
  int powerOffMinutes = kDefaultPowerOffMinutes;
  QString module;        // ScrnSave.EXE, blanks trimmed; empty when none is named
  QStringList problems;  // what is wrong with the files or the values, one line each

  bool operator==(const SaverSettings&) const = default;
  // The run's command line: the module with "/s".
  QString runCommand() const { return module + QStringLiteral(" /s"); }
  // One line for the log: on or off, after how long, which module.
  QString describe() const;
  // One line for the status: when the monitor is turned off.
  QString describePower() const;
};

// Reads the entries afresh. A damaged or missing file, or a value that is
// not a number, never fails: the entries fall back to their defaults (off,
// the default time-out, no module) and problems says what was wrong.
SaverSettings readSaverSettings();
// The files those entries are read from, as paths on the drive.
QStringList saverSettingsFiles();

}  // namespace idle
