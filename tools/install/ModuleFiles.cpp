// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/ModuleFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "tools/install/AtomicFile.h"
#include "tools/install/HostPath.h"
#include "tools/install/InstallError.h"

namespace install {

namespace {

void openForReading(QFile& file) {
  if (!file.open(QIODevice::ReadOnly))
    throw InstallError(QStringLiteral("cannot read ") + file.fileName() + QStringLiteral(": ") + file.errorString());
}

bool sameContent(QIODevice& first, QIODevice& second) {
  if (first.size() != second.size()) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!first.atEnd()) {
    if (first.read(kChunk) != second.read(kChunk)) return false;
  }
  return true;
}

// The target is a file (an executable one, for a program) that holds what
// the source holds.
bool upToDate(QIODevice& source, const QString& target, QFileDevice::Permissions permissions) {
  const QFileInfo info(target);
  if (!info.isFile() || (permissions.testFlag(QFileDevice::ExeOwner) && !info.isExecutable())) return false;
  QFile placed(target);
  openForReading(placed);
  const bool same = sameContent(source, placed);
  source.seek(0);
  return same;
}

Outcome ensureFile(QIODevice& source, const QString& windowsPath, QFileDevice::Permissions permissions) {
  const QString target = hostPath(windowsPath);
  if (upToDate(source, target, permissions)) return Outcome::Kept;
  const bool existed = QFileInfo::exists(target);
  replaceAtomically(target, source, permissions);
  return existed ? Outcome::Replaced : Outcome::Created;
}

}  // namespace

Outcome ensureExecutableCopy(const QString& sourceHostPath, const QString& windowsPath) {
  QFile source(sourceHostPath);
  openForReading(source);
  return ensureFile(source, windowsPath, kPrivateProgram);
}

Outcome ensureExecutableFile(const QByteArray& content, const QString& windowsPath) {
  QBuffer source;
  source.setData(content);
  source.open(QIODevice::ReadOnly);
  return ensureFile(source, windowsPath, kPrivateProgram);
}

Outcome ensureDataFileCopy(const QString& sourceHostPath, const QString& windowsPath) {
  QFile source(sourceHostPath);
  openForReading(source);
  return ensureFile(source, windowsPath, kPrivateFile);
}

}  // namespace install
