// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Program start, recorded and answered from a script.
#include <QString>
#include <algorithm>
#include <deque>
#include <vector>

#include "platform/system/ProgramStarter.h"

namespace platform {

struct StartedShell {
  QString operation, file, parameters, directory;
};

class FakeProgramStarter : public ProgramStarter {
 public:
  int winExec(const QString& commandLine, int show) override;
  int shellExecute(const QString& operation, const QString& file, const QString& parameters,
                   const QString& directory, int show) override;

  void endStarted() override { ++endStartedCalls; }
  bool windowsProgramWithoutWine(const QString& commandLine) override;
  void whenStartedEnds(std::function<void()> handler) override { startedEnded = std::move(handler); }
  bool startedProgram(qint64 pid) override { return std::find(pids.begin(), pids.end(), pid) != pids.end(); }

  std::vector<QString> commands;     // winExec command lines
  std::vector<StartedShell> opened;  // shellExecute calls
  std::deque<int> codes;             // taken one per call; 33 once empty
  int endStartedCalls = 0;
  // Programs (the command line's first word) taken for Windows ones while
  // wine is missing.
  std::vector<QString> withoutWine;
  std::function<void()> startedEnded;  // a test calls it as if a program ended
  std::vector<qint64> pids;          // the processes startedProgram names
};

}  // namespace platform
