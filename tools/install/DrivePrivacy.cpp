// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/install/DrivePrivacy.h"

#include <sys/stat.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <cerrno>
#include <cstring>

#include "tools/install/DriveLayout.h"
#include "tools/install/InstallError.h"
#include "tools/install/Report.h"

namespace install {

constexpr mode_t kOthersRights = S_IRWXG | S_IRWXO;

bool closeToOthers(const QString& hostPath) {
  const QByteArray path = QFile::encodeName(hostPath);
  struct stat info {};
  if (::lstat(path.constData(), &info) != 0)
    throw InstallError(QStringLiteral("cannot look at ") + hostPath + QStringLiteral(": ") +
                       QString::fromLocal8Bit(std::strerror(errno)));
  if (S_ISLNK(info.st_mode) || (info.st_mode & kOthersRights) == 0) return false;
  if (::chmod(path.constData(), info.st_mode & 07777 & ~kOthersRights) != 0)
    throw InstallError(QStringLiteral("cannot close ") + hostPath + QStringLiteral(" to other users: ") +
                       QString::fromLocal8Bit(std::strerror(errno)));
  return true;
}

void ensurePrivateRoot(const QString& hostRoot, const QString& what) {
  const Outcome made = ensureHostDirectory(hostRoot);
  const bool closed = closeToOthers(hostRoot);
  report(closed && made == Outcome::Kept ? Outcome::Tightened : made, what);
}

void tightenDrive(const QString& hostRoot) {
  QDirIterator entries(hostRoot, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                       QDirIterator::Subdirectories);
  while (entries.hasNext()) {
    const QString entry = entries.next();
    if (closeToOthers(entry))
      report(Outcome::Tightened, QStringLiteral("C:\\") + QDir(hostRoot).relativeFilePath(entry).replace(QLatin1Char('/'), QLatin1Char('\\')));
  }
}

}  // namespace install
