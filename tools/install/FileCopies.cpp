#include "tools/install/FileCopies.h"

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
constexpr QFileDevice::Permissions kReadable = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;

void openForReading(QFile& file) {
  if (!file.open(QIODevice::ReadOnly))
    throw InstallError(QStringLiteral("cannot read ") + file.fileName() + QStringLiteral(": ") + file.errorString());
}

bool sameContent(const QString& a, const QString& b) {
  QFile first(a);
  QFile second(b);
  openForReading(first);
  openForReading(second);
  if (first.size() != second.size()) return false;
  constexpr qint64 kChunk = 1 << 16;
  while (!first.atEnd()) {
    if (first.read(kChunk) != second.read(kChunk)) return false;
  }
  return true;
}

bool upToDate(const QString& source, const QString& target, FileKind kind) {
  const QFileInfo info(target);
  return info.isFile() && (kind == FileKind::Data || info.isExecutable()) && sameContent(source, target);
}

}  // namespace

Outcome ensureCopy(const QString& sourceHostPath, const QString& windowsPath, FileKind kind) {
  if (!QFileInfo(sourceHostPath).isFile())
    throw InstallError(QStringLiteral("cannot install ") + windowsPath + QStringLiteral(": ") + sourceHostPath +
                       QStringLiteral(" is missing (build it first)"));
  const QString target = hostPath(windowsPath);
  if (upToDate(sourceHostPath, target, kind)) return Outcome::Kept;
  const bool existed = QFileInfo::exists(target);
  QFile source(sourceHostPath);
  openForReading(source);
  replaceAtomically(target, source, kind == FileKind::Executable ? kExecutable : kReadable);
  return existed ? Outcome::Replaced : Outcome::Created;
}

}  // namespace install
