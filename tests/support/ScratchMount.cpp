// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/ScratchMount.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <cstring>

namespace fixture {

namespace {

QString failure(const char* what) { return QString::fromLatin1(what) + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)); }

bool writeFile(const QByteArray& path, const QByteArray& content) {
  const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  const bool written = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
  return ::close(fd) == 0 && written;
}

}  // namespace

ScratchMount::ScratchMount(const QString& directory, qint64 bytes, const QList<std::pair<QString, QByteArray>>& files)
    : directory_(QFile::encodeName(directory)) {
  const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
  if (::mount("tmpfs", directory_.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
    reason_ = failure("mounting a tmpfs is not permitted here");
    return;
  }
  mounted_ = true;
  for (const auto& [name, content] : files) {
    if (!writeFile(directory_ + '/' + QFile::encodeName(name), content)) {
      reason_ = failure("cannot fill the tmpfs");
      return;
    }
  }
}

ScratchMount::~ScratchMount() {
  if (mounted_) ::umount2(directory_.constData(), MNT_DETACH);
}

bool ScratchMount::makeReadOnly() {
  if (::mount(nullptr, directory_.constData(), nullptr, MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0)
    return true;
  reason_ = failure("cannot make the tmpfs read-only");
  return false;
}

bool ScratchMount::fill() {
  const int fd = ::open((directory_ + "/filler").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    reason_ = failure("cannot fill the tmpfs");
    return false;
  }
  const QByteArray chunk(4096, 'f');
  while (::write(fd, chunk.constData(), static_cast<size_t>(chunk.size())) > 0) {
  }
  const bool full = errno == ENOSPC;
  ::close(fd);
  if (!full) reason_ = failure("the tmpfs did not fill up");
  return full;
}

}  // namespace fixture
