// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop saver running as a screen-saver module: a window over every
// monitor with the saver's program drawing into each, until a passer-by's
// input ends them all. The programs end with this process however it ends,
// a SIGTERM or a crash included.
#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "tools/hack/HackWindow.h"

namespace hack {

class HackRun {
 public:
  // title names the windows; program is the saver's executable, started with
  // options and the id of the window it draws into.
  HackRun(const QString& title, const QString& program, const QStringList& options);
  ~HackRun();

  // Covers every monitor and starts the program in each window.
  void start();

 private:
  void startProgramIn(const HackWindow& window);
  void programEnded();
  // Ends every program, then the event loop with the exit code.
  void end(int exitCode);

  QString title_;
  QString program_;
  QStringList options_;
  std::vector<std::unique_ptr<HackWindow>> windows_;
  std::vector<std::unique_ptr<QProcess>> programs_;
  bool ending_ = false;
};

}  // namespace hack
