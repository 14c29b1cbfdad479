// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/IniFiles.h"

#include <QFile>

#include "platform/system/Drive.h"
#include "platform/system/Profile.h"
#include "tools/install/AtomicFile.h"
#include "tools/install/HostPath.h"
#include "tools/install/InstallError.h"

namespace install {

namespace {

// A line feed cannot be part of an INI value, so a read that returns the
// default says the key is missing, even where the value is empty.
bool hasIniKey(const QString& fileName, const QString& section, const QString& key) {
  const QString missing = QStringLiteral("\n");
  QString buffer(128, QChar(0));
  const int length = platform::GetPrivateProfileString(section, key, missing, buffer, buffer.size(), fileName);
  return buffer.left(length) != missing;
}

QString inWindowsDir(const QString& fileName) { return platform::kWindowsDir + QLatin1Char('\\') + fileName; }

}  // namespace

Outcome ensureIniEntry(const QString& fileName, const QString& section, const QString& key, const QString& value) {
  if (hasIniKey(fileName, section, key)) return Outcome::Kept;
  // Made private first: the writer keeps a file's permissions.
  ensureFileExists(inWindowsDir(fileName));
  if (!platform::WritePrivateProfileString(section, key, value, fileName))
    throw InstallError(QStringLiteral("cannot write ") + inWindowsDir(fileName));
  return Outcome::Created;
}

Outcome ensureFileExists(const QString& windowsPath) {
  QFile file(hostPath(windowsPath));
  if (file.exists()) return Outcome::Kept;
  if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kPrivateFile))
    throw InstallError(QStringLiteral("cannot create ") + windowsPath + QStringLiteral(": ") + file.errorString());
  return Outcome::Created;
}

}  // namespace install
