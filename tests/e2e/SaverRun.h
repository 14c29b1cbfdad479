// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixture of every end-to-end run: a freshly installed drive, the saver
// processes started on it, and a teardown that leaves no process behind.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "tests/e2e/SaverDrive.h"

namespace e2e {

class SaverRun : public testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Starts bin/glimmerby on the drive with these arguments, in this process's
  // environment as adjust leaves it.
  QProcess& startSaver(const QStringList& arguments,
                       const std::function<void(QProcessEnvironment&)>& adjust = {});

  // The processes started from the drive itself, such as its sample saver.
  QList<qint64> programsFromDrive() const;

  // True once the blank screen covers the screen in one of its colours.
  static bool blankScreenShown();

  SaverDrive drive;

 private:
  std::vector<std::unique_ptr<QProcess>> processes_;
};

// Waits for the process to end; true when it ended normally with exit code 0.
testing::AssertionResult endsWithCodeZero(QProcess& process, int timeoutMs);

// The arguments a process was started with, its program first.
QStringList commandLineOf(qint64 pid);

}  // namespace e2e
