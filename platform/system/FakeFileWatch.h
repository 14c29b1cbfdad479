// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file watch that the test fires.
#include "platform/system/FileWatch.h"

namespace platform {

class FakeFileWatch : public FileWatch {
 public:
  void watch(const QStringList& windowsPaths, std::function<void()> onChange) override {
    files = windowsPaths;
    onChange_ = std::move(onChange);
  }
  // Reports a change, as the real watch does after a burst.
  void change() {
    if (onChange_) onChange_();
  }

  QStringList files;

 private:
  std::function<void()> onChange_;
};

}  // namespace platform
