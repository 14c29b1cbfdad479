// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh drive C: in a temporary directory for one test, with C:\WINDOWS and
// C:\WINDOWS\SYSTEM; the previous drive root comes back when it goes.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <chrono>
#include <ostream>

// Lets test failures show Qt strings as text.
void PrintTo(const QString& text, std::ostream* out);

namespace testing_core {

class TempDrive {
 public:
  TempDrive();
  ~TempDrive();
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;

  QString root() const { return dir_.path(); }
  // The host path of a path relative to the root, written with "/".
  QString host(const QString& relative) const;
  void makeDir(const QString& relative) const;
  // Writes a file, creating its directories.
  void write(const QString& relative, const QByteArray& content, bool executable = false) const;
  QByteArray read(const QString& relative) const;

 private:
  QTemporaryDir dir_;
  QByteArray savedRoot_;
  bool hadRoot_ = false;
};

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const QByteArray& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  QByteArray saved_;
  bool had_;
};

// Waits, a few seconds at most, until a started program has created a file.
bool waitForFile(const QString& hostPath, std::chrono::milliseconds limit = std::chrono::seconds(5));

}  // namespace testing_core
