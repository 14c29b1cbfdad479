// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/SaverSettings.h"

#include <QRegularExpression>
#include <optional>

#include "platform/system/Drive.h"
#include "platform/system/Profile.h"

namespace idle {

namespace {

const QString kWinIni = QStringLiteral("WIN.INI");
const QString kSystemIni = QStringLiteral("system.ini");
const QString kUnset = QStringLiteral("\n");  // no INI value holds a line feed

// The value before the first NUL of a buffer of the given size, as the
// system's own readers see it; nullopt when the key is missing.
QString onDrive(const QString& file) { return platform::kWindowsDir + QLatin1Char('\\') + file; }

std::optional<QString> readEntry(const QString& file, const QString& section, const QString& key, int size) {
  QString buffer(size, QChar(0));
  const int length = platform::GetPrivateProfileString(section, key, kUnset, buffer, size, onDrive(file));
  const QString value = buffer.left(length);
  if (value == kUnset) return std::nullopt;
  return value;
}

// The whole number at the start of the text, as the classic Val reads it
// ("20abc" is 20); nullopt when the text does not start with one. The
// entries' buffers hold 15 characters, so every such number fits.
std::optional<qint64> leadingNumber(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
  const QRegularExpressionMatch match = number.match(text);
  if (!match.hasMatch()) return std::nullopt;
  bool fits = false;
  const qint64 value = match.captured(1).toLongLong(&fits);
  return fits ? std::optional<qint64>(value) : std::nullopt;
}

void checkFile(const QString& file, QStringList& problems) {
  const QString problem = platform::ProfileFileProblem(onDrive(file));
  if (!problem.isEmpty()) problems << onDrive(file) + QLatin1Char(' ') + problem;
}

void readActive(SaverSettings& settings) {
  const std::optional<QString> value =
      readEntry(kWinIni, QStringLiteral("Windows"), QStringLiteral("ScreenSaveActive"), 16);
  if (!value) return;
  const std::optional<qint64> number = leadingNumber(*value);
  settings.active = number == 1;
  if (!number && !value->trimmed().isEmpty())
    settings.problems << QStringLiteral("WIN.INI [Windows] ScreenSaveActive=%1 is not a number: taken as 0 (off)")
                             .arg(*value);
}

void readTimeout(SaverSettings& settings) {
  const std::optional<QString> value =
      readEntry(kWinIni, QStringLiteral("Windows"), QStringLiteral("ScreenSaveTimeOut"), 16);
  if (!value) return;
  const std::optional<qint64> seconds = leadingNumber(*value);
  if (seconds && *seconds > 0 && *seconds <= kLongestTimeoutSeconds) {
    settings.timeoutSeconds = static_cast<int>(*seconds);
    return;
  }
  if (seconds && *seconds > kLongestTimeoutSeconds) {
    settings.problems << QStringLiteral("WIN.INI [Windows] ScreenSaveTimeOut=%1 is out of range: the time-out is 1 "
                                        "to %2 seconds; %3 s are used")
                             .arg(*value)
                             .arg(kLongestTimeoutSeconds)
                             .arg(kDefaultTimeoutSeconds);
    return;
  }
  settings.problems << QStringLiteral("WIN.INI [Windows] ScreenSaveTimeOut=%1 is not a positive number of seconds: "
                                      "%2 s are used")
                           .arg(*value)
                           .arg(kDefaultTimeoutSeconds);
}

void readPowerOff(SaverSettings& settings) {
  const std::optional<QString> value =
      readEntry(kWinIni, QStringLiteral("Windows"), QStringLiteral("ScreenSavePowerOff"), 16);
  if (!value) return;
  const std::optional<qint64> minutes = leadingNumber(*value);
  if (minutes && *minutes >= 0 && *minutes <= kLongestPowerOffMinutes) {
    settings.powerOffMinutes = static_cast<int>(*minutes);
    return;
  }
  settings.problems << QStringLiteral("WIN.INI [Windows] ScreenSavePowerOff=%1 is not a number of minutes from 0 to %2: "
                                      "the monitor is turned off after %3 minutes")
                           .arg(*value)
                           .arg(kLongestPowerOffMinutes)
                           .arg(kDefaultPowerOffMinutes);
}

}  // namespace

QString SaverSettings::describePower() const {
  if (powerOffMinutes == 0) return QStringLiteral("the monitor is never turned off");
  return QStringLiteral("the monitor is turned off after %1 minutes of the screen saver").arg(powerOffMinutes);
}

QString SaverSettings::describe() const {
  const QString what = module.isEmpty() ? QStringLiteral("no module named in system.ini [boot] ScrnSave.EXE")
                                        : runCommand();
  if (!active) return QStringLiteral("the screen saver is off (WIN.INI ScreenSaveActive is not 1); ") + what;
  return QStringLiteral("the screen saver starts after %1 s idle: %2").arg(timeoutSeconds).arg(what);
}

QStringList saverSettingsFiles() { return {onDrive(kWinIni), onDrive(kSystemIni)}; }

SaverSettings readSaverSettings() {
  SaverSettings settings;
  checkFile(kWinIni, settings.problems);
  checkFile(kSystemIni, settings.problems);
  readActive(settings);
  readTimeout(settings);
  readPowerOff(settings);
  settings.module = readEntry(kSystemIni, QStringLiteral("boot"), QStringLiteral("ScrnSave.EXE"), 128)
                        .value_or(QString())
                        .trimmed();
  return settings;
}

}  // namespace idle
