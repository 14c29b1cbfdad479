// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FakeIdleSource.h"

namespace platform {

namespace {

// The handler goes before it runs: it may set the next wait.
void fire(std::function<void()>& handler) {
  const std::function<void()> notify = std::move(handler);
  handler = nullptr;
  if (notify) notify();
}

}  // namespace

void FakeIdleSource::waitForIdle(qint64 ms, std::function<void()> onIdle) {
  idleAt_ = ms;
  onIdle_ = std::move(onIdle);
}

void FakeIdleSource::cancel() {
  onIdle_ = nullptr;
  onInput_ = nullptr;
}

void FakeIdleSource::resetIdle() {
  ++resets;
  idle = 0;
}

void FakeIdleSource::pass(qint64 ms) {
  idle += ms;
  if (onIdle_ && idle >= idleAt_) fire(onIdle_);
}

void FakeIdleSource::input() {
  idle = 0;
  fire(onInput_);
}

}  // namespace platform
