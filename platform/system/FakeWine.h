// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Wine, recorded: each start is kept, and it answers as told.
#include <vector>

#include "platform/system/Wine.h"

namespace platform {

class FakeWineRunner : public WineRunner {
 public:
  bool available() override { return installed; }
  int start(const HostCommand& command, qint64* pid) override;
  void endAll() override { ++endAllCalls; }

  bool installed = true;
  std::vector<HostCommand> started;
  int endAllCalls = 0;
};

}  // namespace platform
