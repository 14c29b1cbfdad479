// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/AtomicFile.h"

#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/install/InstallError.h"

namespace install {

namespace {

QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

void copyAll(QIODevice& source, QFile& target) {
  constexpr qint64 kChunk = 1 << 16;
  while (!source.atEnd()) {
    const QByteArray chunk = source.read(kChunk);
    if (chunk.isEmpty() && !source.atEnd()) throw InstallError(QStringLiteral("cannot read: ") + source.errorString());
    if (target.write(chunk) != chunk.size())
      throw InstallError(QStringLiteral("cannot write ") + target.fileName() + QStringLiteral(": ") + target.errorString());
  }
  if (!target.flush() || ::fsync(target.handle()) != 0)
    throw InstallError(QStringLiteral("cannot write ") + target.fileName() + QStringLiteral(": ") + systemError());
}

}  // namespace

void replaceAtomically(const QString& hostPath, QIODevice& source, QFileDevice::Permissions permissions) {
  const QFileInfo info(hostPath);
  QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
  if (!temp.open()) throw InstallError(QStringLiteral("cannot create a file beside ") + hostPath + QStringLiteral(": ") + temp.errorString());
  copyAll(source, temp);
  if (!temp.setPermissions(permissions))
    throw InstallError(QStringLiteral("cannot set the permissions of ") + temp.fileName() + QStringLiteral(": ") + temp.errorString());
  temp.close();
  if (std::rename(QFile::encodeName(temp.fileName()).constData(), QFile::encodeName(hostPath).constData()) != 0)
    throw InstallError(QStringLiteral("cannot move ") + temp.fileName() + QStringLiteral(" to ") + hostPath + QStringLiteral(": ") + systemError());
  temp.setAutoRemove(false);
}

void renameNoReplace(const QString& from, const QString& to) {
  if (QFileInfo::exists(to)) throw InstallError(to + QStringLiteral(" appeared while it was being created; it was left as it is"));
  QFile file(from);
  if (!file.rename(to)) throw InstallError(QStringLiteral("cannot move ") + from + QStringLiteral(" to ") + to + QStringLiteral(": ") + file.errorString());
}

}  // namespace install
