// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An idle time that the test moves on, with the waits fired as the server
// would fire them.
#include <optional>

#include "platform/desktop/IdleSource.h"

namespace platform {

class FakeIdleSource : public IdleSource {
 public:
  qint64 idleMs() override { return idle; }
  void waitForIdle(qint64 ms, std::function<void()> onIdle) override;
  void waitForInput(std::function<void()> onInput) override { onInput_ = std::move(onInput); }
  void cancel() override;
  void resetIdle() override;

  // Time passes without input; a wait for idle that it reaches fires. 0
  // delivers a wait that was due when it was set.
  void pass(qint64 ms);
  // Input comes: the idle time is 0 again and a wait for input fires.
  void input();

  // The idle time a wait is set for, or none.
  std::optional<qint64> idleWait() const { return onIdle_ ? std::optional<qint64>(idleAt_) : std::nullopt; }
  bool waitingForInput() const { return static_cast<bool>(onInput_); }

  qint64 idle = 0;
  int resets = 0;

 private:
  qint64 idleAt_ = 0;
  std::function<void()> onIdle_;
  std::function<void()> onInput_;
};

}  // namespace platform
