// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Drive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace platform {

namespace {

const char kRootVariable[] = "GLIMMERBY_ROOT";

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

// The components below the root that a Windows path names, with "." dropped
// and ".." applied; nullopt for a drive other than C:.
std::optional<QStringList> driveComponents(const QString& windowsPath) {
  QString rest = windowsPath;
  QStringList components;
  const bool hasDrive = rest.size() >= 2 && rest.at(1) == QLatin1Char(':');
  if (hasDrive) {
    if (rest.at(0).toUpper() != QLatin1Char('C')) return std::nullopt;
    rest = rest.mid(2);
  } else if (rest.isEmpty() || !isSeparator(rest.at(0))) {
    components.append(kWindowsDir.mid(3));
  }
  rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
  for (const QString& piece : rest.split(QLatin1Char('\\'), Qt::SkipEmptyParts)) {
    if (piece == QLatin1String(".")) continue;
    if (piece == QLatin1String("..")) {
      if (!components.isEmpty()) components.removeLast();
      continue;
    }
    components.append(piece);
  }
  return components;
}

// The entry of an existing directory that a component names: the exact name
// when it exists, else the first entry equal to it ignoring case.
std::optional<QString> matchEntry(const QString& hostDir, const QString& component) {
  if (QFileInfo::exists(hostDir + QLatin1Char('/') + component)) return component;
  const QStringList entries =
      QDir(hostDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
  for (const QString& entry : entries) {
    if (entry.compare(component, Qt::CaseInsensitive) == 0) return entry;
  }
  return std::nullopt;
}

}  // namespace

QString driveRoot() {
  const QString fromEnvironment = qEnvironmentVariable(kRootVariable);
  if (!fromEnvironment.isEmpty()) return QDir(fromEnvironment).absolutePath();
  return defaultDriveRoot();
}

QString defaultDriveRoot() {
  return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/glimmerby/drive_c"));
}

void setDriveRoot(const QString& hostDir) {
  if (hostDir.isEmpty()) {
    qunsetenv(kRootVariable);
    return;
  }
  qputenv(kRootVariable, QFile::encodeName(QDir(hostDir).absolutePath()));
}

std::optional<QString> toHostPath(const QString& windowsPath) {
  const std::optional<QStringList> components = driveComponents(windowsPath);
  if (!components) return std::nullopt;
  QString host = driveRoot();
  bool matching = true;
  for (const QString& component : *components) {
    const std::optional<QString> entry = matching ? matchEntry(host, component) : std::nullopt;
    matching = entry.has_value();
    host += QLatin1Char('/') + entry.value_or(component);
  }
  return host;
}

std::optional<QString> toWindowsPath(const QString& hostPath) {
  if (hostPath.isEmpty()) return std::nullopt;
  const QString root = driveRoot();
  const QString path = QDir::cleanPath(QFileInfo(hostPath).absoluteFilePath());
  if (path == root) return QStringLiteral("C:\\");
  if (!path.startsWith(root + QLatin1Char('/'))) return std::nullopt;
  return QStringLiteral("C:\\") + path.mid(root.size() + 1).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

}  // namespace platform
