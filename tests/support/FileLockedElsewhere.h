// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file whose lock another process holds, as a long write of another
// program would, until it is let go or the object goes.
#include <QString>
#include <sys/types.h>

namespace fixture {

class FileLockedElsewhere {
 public:
  // A child process takes a write lock on the whole file (fcntl, as SQLite
  // locks); held() says whether it got it.
  explicit FileLockedElsewhere(const QString& file);
  FileLockedElsewhere(const FileLockedElsewhere&) = delete;
  FileLockedElsewhere& operator=(const FileLockedElsewhere&) = delete;
  ~FileLockedElsewhere() { letGo(); }

  bool held() const { return held_; }
  void letGo();

 private:
  pid_t locker_ = 0;
  bool held_ = false;
};

}  // namespace fixture
