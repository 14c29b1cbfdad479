#pragma once
// The Windows system calls that are not windows: the Windows directory,
// program start and opening a file with its associated program.
#include <QString>

namespace platform {

// Copies "C:\WINDOWS" into the buffer (cut to size - 1) and returns its length.
int GetWindowsDirectory(QString& buffer, int size);

// WinExec's result codes.
enum StartCode : int {
  kOutOfResources = 0,
  kFileNotFound = 2,
  kPathNotFound = 3,
  kNoAssociation = 31,
  kNotExecutable = 11,
  kStarted = 33,  // any value of 32 or more means started
};

}  // namespace platform
