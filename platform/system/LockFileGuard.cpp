#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

#include "platform/system/Drive.h"
#include "platform/system/InstanceGuard.h"

namespace platform {

namespace {

// An exclusive lock on a file named after the drive. The kernel drops the lock
// with the process, so a crashed run leaves no claim behind.
class LockFileGuard : public InstanceGuard {
 public:
  ~LockFileGuard() override {
    if (fd_ >= 0) ::close(fd_);
  }

  bool previousInstance() override {
    if (!checked_) claim();
    return previous_;
  }

 private:
  static QString lockPath() {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::tempPath();
    const QString root = QDir::cleanPath(QFileInfo(driveRoot()).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    return dir + QStringLiteral("/glimmerby-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
  }

  // A lock file that cannot be opened tells nothing about other runs; this
  // one then runs as the first.
  void claim() {
    checked_ = true;
    const int fd = ::open(QFile::encodeName(lockPath()).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      fd_ = fd;
      return;
    }
    previous_ = errno == EWOULDBLOCK;
    ::close(fd);
  }

  int fd_ = -1;
  bool checked_ = false;
  bool previous_ = false;
};

}  // namespace

std::unique_ptr<InstanceGuard> makeLockFileGuard() { return std::make_unique<LockFileGuard>(); }

}  // namespace platform
