// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small tmpfs of a test's own, mounted over a directory: how a test shows a
// read-only or a full disk for real. Mounting takes the right to mount (root,
// as the tests run here and in CI); without it, available() is false and
// reason() says why, for the test to skip.
#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace fixture {

class ScratchMount {
 public:
  // Mounts a tmpfs of the given size over the directory and puts the files
  // (name, content) in it; what the directory held is hidden meanwhile.
  ScratchMount(const QString& directory, qint64 bytes, const QList<std::pair<QString, QByteArray>>& files);
  // Detaches the mount even while files inside are still open.
  ~ScratchMount();
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool available() const { return mounted_; }
  QString reason() const { return reason_; }

  // Makes the mount read-only; false with a reason when it could not.
  bool makeReadOnly();
  // Fills the space left with one file, so that the next write finds the disk
  // full; false with a reason when it could not.
  bool fill();

 private:
  QByteArray directory_;
  bool mounted_ = false;
  QString reason_;
};

}  // namespace fixture
