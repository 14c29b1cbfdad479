// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/settings/SystemSaver.h"

#include "platform/system/Profile.h"
#include "tools/idle/SaverSettings.h"

namespace settings {

namespace {

// Converts the stored entries to the window's units and back, writing only what changed. The
// reader bounds the delay to what the window's spin box can hold, so an untouched delay compares
// equal in the writer and its entry is left alone.
const QString kWindows = QStringLiteral("Windows");

}  // namespace

SystemSaver readSystemSaver() {
  const idle::SaverSettings read = idle::readSaverSettings();
  // 61 seconds become 120 / 60 = 2 minutes, 600 become 659 / 60 = 10, and 0 gives 0, which the
  // bound below raises to 1.
  const qint64 minutes = (qint64(read.timeoutSeconds) + 59) / 60;
  return {read.module, read.active, int(qBound(qint64(1), minutes, qint64(kLongestDelayMinutes))),
          qMin(read.powerOffMinutes, kLongestDelayMinutes)};
}

bool writeSystemSaver(const SystemSaver& before, const SystemSaver& after) {
  // The &= does not short-circuit: after a failed write the remaining changed entries are still
  // tried, and the result stays false.
  bool written = true;
  if (after.module != before.module)
    written &= platform::WritePrivateProfileString(QStringLiteral("Boot"), QStringLiteral("ScrnSave.EXE"), after.module,
                                                   QStringLiteral("system.ini"));
  if (after.delayMinutes != before.delayMinutes)
    written &= platform::WriteProfileString(kWindows, QStringLiteral("ScreenSaveTimeOut"),
                                            QString::number(qint64(after.delayMinutes) * 60));
  if (after.powerOffMinutes != before.powerOffMinutes)
    written &= platform::WriteProfileString(kWindows, QStringLiteral("ScreenSavePowerOff"),
                                            QString::number(after.powerOffMinutes));
  // Last, so that the watcher, woken by the first change, finds the rest.
  if (after.active != before.active)
    written &= platform::WriteProfileString(kWindows, QStringLiteral("ScreenSaveActive"),
                                            after.active ? QStringLiteral("1") : QStringLiteral("0"));
  return written;
}

}  // namespace settings
