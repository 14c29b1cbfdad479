// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>

namespace platform {

namespace {

using State = FileContents::State;

bool isSmallRegularFile(const struct stat& info, qint64 maxBytes) {
  return S_ISREG(info.st_mode) && info.st_size <= maxBytes;
}

// Reads up to limit bytes; false on a read error.
bool readAtMost(int fd, qint64 limit, QByteArray& data) {
  char chunk[8192];
  while (data.size() <= limit) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.append(chunk, static_cast<qsizetype>(got));
  }
  return true;
}

}  // namespace

FileContents readRegularFile(const QString& hostPath, qint64 maxBytes) {
  const QByteArray path = QFile::encodeName(hostPath);
  struct stat info {};
  if (::stat(path.constData(), &info) != 0) {
    return {errno == ENOENT || errno == ENOTDIR ? State::Missing : State::Refused, {}};
  }
  if (!isSmallRegularFile(info, maxBytes)) return {State::Refused, {}};
  // Non-blocking, in case the path was swapped for a FIFO since the look.
  const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return {errno == ENOENT ? State::Missing : State::Refused, {}};
  FileContents contents{State::Refused, {}};
  if (::fstat(fd, &info) == 0 && isSmallRegularFile(info, maxBytes) && readAtMost(fd, maxBytes, contents.data) &&
      contents.data.size() <= maxBytes) {
    contents.state = State::Read;
  } else {
    contents.data.clear();
  }
  ::close(fd);
  return contents;
}

}  // namespace platform
