// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/FakeSupervisedStarter.h"

#include "platform/FakeScript.h"
#include "platform/system/System.h"

namespace platform {

int FakeSupervisedStarter::start(const QString& commandLine, std::function<void(const ChildEnd&)> onEnded) {
  commands.push_back(commandLine);
  if (running_) return kOutOfResources;
  const int code = takeOr(codes, static_cast<int>(kStarted));
  if (code < 32) return code;
  running_ = true;
  ++pid_;
  onEnded_ = std::move(onEnded);
  return code;
}

void FakeSupervisedStarter::end(const ChildEnd& how) {
  if (!running_) return;
  running_ = false;
  const std::function<void(const ChildEnd&)> notify = std::move(onEnded_);
  onEnded_ = nullptr;
  if (notify) notify(how);
}

}  // namespace platform
