// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FileLockedElsewhere.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFile>

namespace fixture {

// The child only makes calls that are safe after a fork in a program with
// threads.
FileLockedElsewhere::FileLockedElsewhere(const QString& file) {
  const QByteArray path = QFile::encodeName(file);
  int ready[2];
  if (::pipe(ready) != 0) return;
  locker_ = ::fork();
  if (locker_ == 0) {
    const int fd = ::open(path.constData(), O_RDWR);
    struct flock whole {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    const bool locked = fd >= 0 && ::fcntl(fd, F_SETLK, &whole) == 0;
    (void)!::write(ready[1], locked ? "y" : "n", 1);
    ::pause();
    ::_exit(0);
  }
  char answer = 0;
  held_ = locker_ > 0 && ::read(ready[0], &answer, 1) == 1 && answer == 'y';
  ::close(ready[0]);
  ::close(ready[1]);
}

void FileLockedElsewhere::letGo() {
  if (locker_ <= 0) return;
  ::kill(locker_, SIGKILL);
  ::waitpid(locker_, nullptr, 0);
  locker_ = 0;
  held_ = false;
}

}  // namespace fixture
