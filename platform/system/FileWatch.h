// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Watching files of the drive for changes, such as the INI files that the
// configuration dialog writes while the idle watcher runs.
#include <QStringList>
#include <functional>
#include <memory>

namespace platform {

class FileWatch {
 public:
  virtual ~FileWatch() = default;
  // Calls onChange, once for a burst of changes, after any of the files
  // (Windows paths on the drive) is created, written, replaced, renamed or
  // removed. A file that does not exist yet is watched through its directory,
  // or the nearest directory above it that exists. Replaces an earlier watch.
  virtual void watch(const QStringList& windowsPaths, std::function<void()> onChange) = 0;
};

// The host's: inotify through QFileSystemWatcher; a burst is what comes
// within a fifth of a second.
std::unique_ptr<FileWatch> makeHostFileWatch();

}  // namespace platform
