// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/Module.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <optional>

#include "platform/system/Drive.h"
#include "platform/system/Files.h"
#include "platform/system/ModuleDescriptionReader.h"

namespace platform {

namespace {

bool inWindowsDir(const QFileInfo& file) {
  const std::optional<QString> windows = toHostPath(kWindowsDir);
  return windows && QFileInfo(*windows).canonicalFilePath() == file.canonicalPath();
}

// The module of the Windows directory that describes itself as the running
// program does.
std::optional<QString> copyOnTheDrive(const QString& description) {
  for (const QString& name : listFiles(kWindowsDir + QStringLiteral("\\*.SCR"))) {
    const std::optional<QByteArray> head = readModuleHead(kWindowsDir + QLatin1Char('\\') + name);
    if (head && statedDescription(*head) == description) return QFileInfo(name).completeBaseName();
  }
  return std::nullopt;
}

}  // namespace

QString moduleExeName() {
  const QFileInfo self(QCoreApplication::applicationFilePath());
  if (inWindowsDir(self)) return self.completeBaseName();
  const std::optional<QByteArray> head = readHostModuleHead(self.filePath());
  const std::optional<QString> description = head ? statedDescription(*head) : std::nullopt;
  if (!description) return self.completeBaseName();
  return copyOnTheDrive(*description).value_or(self.completeBaseName());
}

QString moduleCommandLine(int argc, char** argv) {
  QStringList words;
  for (int i = 1; i < argc; ++i) words << QString::fromLocal8Bit(argv[i]);
  return words.join(QLatin1Char(' '));
}

}  // namespace platform
