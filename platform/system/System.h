// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Windows system calls that are not windows: the Windows directory,
// program start and opening a file with its associated program.
#include <QString>

namespace platform {

// The buffer contract of the calls that fill a caller's buffer: the text, cut
// at its first NUL and to size - 1 characters, goes to the start of the buffer
// (grown to size when shorter) with one NUL after it; the rest of the buffer
// keeps what it held. Returns the number of characters copied, without the
// NUL; a size below 1 copies nothing and returns 0.
int copyToBuffer(const QString& text, QString& buffer, int size);

// Copies "C:\WINDOWS" into the buffer as above and returns the number of
// characters copied.
int GetWindowsDirectory(QString& buffer, int size);

// WinExec's result codes.
enum StartCode : int {
  kOutOfResources = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kNoAssociation = 31,
  kNotExecutable = 11,
  kBadFormat = 11,  // the file is not one its program can open
  kStarted = 33,  // any value of 32 or more means started
};

}  // namespace platform
