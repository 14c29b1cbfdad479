// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A supervised start, recorded; the test ends the child when it likes.
#include <deque>
#include <vector>

#include "platform/system/SupervisedStarter.h"

namespace platform {

class FakeSupervisedStarter : public SupervisedStarter {
 public:
  int start(const QString& commandLine, std::function<void(const ChildEnd&)> onEnded) override;
  bool running() const override { return running_; }
  qint64 pid() const override { return running_ ? pid_ : 0; }
  void terminate() override { ++terminateCalls; }

  // Ends the running child the given way and reports it as the real one does.
  void end(const ChildEnd& how);

  std::vector<QString> commands;  // every start, in order
  std::deque<int> codes;          // taken one per start; 33 once empty
  int terminateCalls = 0;

 private:
  bool running_ = false;
  qint64 pid_ = 1000;
  std::function<void(const ChildEnd&)> onEnded_;
};

}  // namespace platform
