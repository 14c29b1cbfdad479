// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/RunLockFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace platform {

namespace {

// The display name as a file name: characters other than letters, digits
// and . : - become _.
QString fileNamePart(const QString& displayName) {
  if (displayName.isEmpty()) return QStringLiteral("none");
  QString part = displayName;
  for (QChar& c : part) {
    if (!c.isLetterOrNumber() && c != QLatin1Char('.') && c != QLatin1Char(':') && c != QLatin1Char('-'))
      c = QLatin1Char('_');
  }
  return part;
}

}  // namespace

RunLockFile::RunLockFile(const QString& displayName)
    : path_(QStringLiteral("/tmp/glimmerby-run-%1-%2.lock").arg(::getuid()).arg(fileNamePart(displayName))) {}

RunLockFile::~RunLockFile() {
  if (fd_ >= 0) ::close(fd_);
}

// The file is never followed through a link: /tmp is shared with every user.
RunLockFile::Claim RunLockFile::claim() {
  if (fd_ >= 0) return Claim::Taken;
  const int fd = ::open(QFile::encodeName(path_).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return Claim::Unknown;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    fd_ = fd;
    return Claim::Taken;
  }
  const bool held = errno == EWOULDBLOCK;
  ::close(fd);
  return held ? Claim::HeldElsewhere : Claim::Unknown;
}

}  // namespace platform
