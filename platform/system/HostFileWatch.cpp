// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QTimer>

#include "platform/system/Drive.h"
#include "platform/system/FileWatch.h"

namespace platform {

namespace {

constexpr int kBurstMs = 200;

// The file itself when it exists, else the nearest directory above it that
// does, whose entries change when the file appears.
QString watchedPathFor(const QString& hostPath) {
  QFileInfo info(hostPath);
  while (!info.exists() && !info.isRoot()) info = QFileInfo(info.absolutePath());
  return info.absoluteFilePath();
}

class HostFileWatch : public FileWatch {
 public:
  HostFileWatch() {
    burst_.setSingleShot(true);
    burst_.setInterval(kBurstMs);
    QObject::connect(&watcher_, &QFileSystemWatcher::fileChanged, [this] { burst_.start(); });
    QObject::connect(&watcher_, &QFileSystemWatcher::directoryChanged, [this] { burst_.start(); });
    QObject::connect(&burst_, &QTimer::timeout, [this] { changed(); });
  }

  void watch(const QStringList& windowsPaths, std::function<void()> onChange) override {
    files_ = windowsPaths;
    onChange_ = std::move(onChange);
    rewatch();
  }

 private:
  // A file replaced by a rename is a new file: the old one's watch is gone,
  // so the paths are looked up and watched afresh after every change.
  void rewatch() {
    if (!watcher_.files().isEmpty()) watcher_.removePaths(watcher_.files());
    if (!watcher_.directories().isEmpty()) watcher_.removePaths(watcher_.directories());
    QStringList paths;
    for (const QString& file : files_) {
      const std::optional<QString> host = toHostPath(file);
      if (!host) continue;
      paths << watchedPathFor(*host) << watchedPathFor(QFileInfo(*host).absolutePath());
    }
    paths.removeDuplicates();
    if (!paths.isEmpty()) watcher_.addPaths(paths);
  }

  void changed() {
    rewatch();
    if (onChange_) onChange_();
  }

  QFileSystemWatcher watcher_;
  QTimer burst_;
  QStringList files_;
  std::function<void()> onChange_;
};

}  // namespace

std::unique_ptr<FileWatch> makeHostFileWatch() { return std::make_unique<HostFileWatch>(); }

}  // namespace platform
