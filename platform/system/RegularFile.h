// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading a small file whole, without ever waiting on or running away with
// something that only looks like one.
#include <QByteArray>
#include <QString>

namespace platform {

struct FileContents {
  enum class State {
    Read,     // data holds the whole file
    Missing,  // no file at that path
    Refused,  // there is something, but not a readable regular file of at most the size asked for
  };
  State state = State::Missing;
  QByteArray data;
};

// Reads the file at hostPath when it is a regular file (or a link to one) of
// at most maxBytes. A FIFO, a device, a socket or a directory is never opened
// for reading, so it neither blocks nor streams without end.
FileContents readRegularFile(const QString& hostPath, qint64 maxBytes);

}  // namespace platform
