#pragma once
// Program start, recorded and answered from a script.
#include <QString>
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
  void whenStartedEnds(std::function<void()> handler) override { startedEnded = std::move(handler); }

  std::vector<QString> commands;     // winExec command lines
  std::vector<StartedShell> opened;  // shellExecute calls
  std::deque<int> codes;             // taken one per call; 33 once empty
  int endStartedCalls = 0;
  std::function<void()> startedEnded;  // a test calls it as if a program ended
};

}  // namespace platform
