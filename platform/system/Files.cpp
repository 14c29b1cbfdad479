// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Files.h"

#include <QDir>
#include <QFileInfo>

#include "platform/system/Drive.h"

namespace platform {

namespace {

bool isSeparator(QChar c) { return c == QLatin1Char('\\') || c == QLatin1Char('/'); }

}  // namespace

QStringList listFiles(const QString& windowsPattern) {
  qsizetype cut = windowsPattern.size();
  while (cut > 0 && !isSeparator(windowsPattern.at(cut - 1))) --cut;
  const QString pattern = windowsPattern.mid(cut);
  const std::optional<QString> host = toHostPath(windowsPattern.left(cut));
  if (!host || pattern.isEmpty()) return {};
  QDir dir(*host);
  if (!dir.exists()) return {};
  return dir.entryList({pattern}, QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
}

bool fileExists(const QString& windowsPath) {
  const std::optional<QString> host = toHostPath(windowsPath);
  return host && QFileInfo(*host).isFile();
}

}  // namespace platform
