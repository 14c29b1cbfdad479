#include "tools/settings/SystemSaver.h"

#include "platform/system/Profile.h"
#include "tools/idle/SaverSettings.h"

namespace settings {

namespace {

const QString kWindows = QStringLiteral("Windows");

// ScreenSavePowerOff as a number of minutes; the default when it is missing
// or no number of 0 or more.
int readPowerOffMinutes() {
  QString buffer(16, QChar(0));
  const int length = platform::GetProfileString(kWindows, QStringLiteral("ScreenSavePowerOff"), QString(), buffer, 16);
  bool number = false;
  const int minutes = buffer.left(length).trimmed().toInt(&number);
  return number && minutes >= 0 ? qMin(minutes, kLongestDelayMinutes) : kDefaultPowerOffMinutes;
}

}  // namespace

SystemSaver readSystemSaver() {
  const idle::SaverSettings read = idle::readSaverSettings();
  const qint64 minutes = (qint64(read.timeoutSeconds) + 59) / 60;
  return {read.module, read.active, int(qBound(qint64(1), minutes, qint64(kLongestDelayMinutes))), readPowerOffMinutes()};
}

bool writeSystemSaver(const SystemSaver& before, const SystemSaver& after) {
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
