// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run per user and display where there is no X server to ask: an
// exclusive lock on a file in a fixed place, named after the user and the
// display, and never after the environment's runtime directory, which two
// starts on the same display may see differently.
#include <QString>

namespace platform {

class RunLockFile {
 public:
  enum class Claim {
    Taken,          // this process holds the run now
    HeldElsewhere,  // another live process does
    Unknown,        // the file could not be opened; it tells nothing
  };

  explicit RunLockFile(const QString& displayName);
  ~RunLockFile();
  RunLockFile(const RunLockFile&) = delete;
  RunLockFile& operator=(const RunLockFile&) = delete;

  // The kernel drops the lock with the process, so a crash leaves none.
  Claim claim();
  QString path() const { return path_; }

 private:
  QString path_;
  int fd_ = -1;
};

}  // namespace platform
