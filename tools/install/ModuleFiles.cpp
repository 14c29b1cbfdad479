#include "tools/install/ModuleFiles.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "tools/install/AtomicFile.h"
#include "tools/install/HostPath.h"
#include "tools/install/InstallError.h"

namespace install {

namespace {

constexpr QFileDevice::Permissions kExecutable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                 QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                 QFileDevice::ExeOther;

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

// The target is an executable file that holds what the source holds.
bool upToDate(QIODevice& source, const QString& target) {
  const QFileInfo info(target);
  if (!info.isFile() || !info.isExecutable()) return false;
  QFile placed(target);
  openForReading(placed);
  const bool same = sameContent(source, placed);
  source.seek(0);
  return same;
}

Outcome ensureExecutable(QIODevice& source, const QString& windowsPath) {
  const QString target = hostPath(windowsPath);
  if (upToDate(source, target)) return Outcome::Kept;
  const bool existed = QFileInfo::exists(target);
  replaceAtomically(target, source, kExecutable);
  return existed ? Outcome::Replaced : Outcome::Created;
}

}  // namespace

Outcome ensureExecutableCopy(const QString& sourceHostPath, const QString& windowsPath) {
  QFile source(sourceHostPath);
  openForReading(source);
  return ensureExecutable(source, windowsPath);
}

Outcome ensureExecutableFile(const QByteArray& content, const QString& windowsPath) {
  QBuffer source;
  source.setData(content);
  source.open(QIODevice::ReadOnly);
  return ensureExecutable(source, windowsPath);
}

}  // namespace install
