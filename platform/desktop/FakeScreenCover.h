// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen cover's state, recorded.
#include <QStringList>

#include "platform/desktop/ScreenCover.h"

namespace platform {

class FakeScreenCover : public ScreenCover {
 public:
  void show() override {
    shown_ = true;
    left = false;
    calls << QStringLiteral("show");
  }
  void lock() override {
    shown_ = locked_ = true;
    left = false;
    calls << QStringLiteral("lock");
  }
  void unlock() override { locked_ = false; calls << QStringLiteral("unlock"); }
  void askPassword(const QString& message, std::function<void(const QString&)> onEntry) override {
    calls << (onEntry ? QStringLiteral("ask") : QStringLiteral("wait"));
    this->message = message;
    onEntry_ = std::move(onEntry);
  }
  void hide() override {
    shown_ = locked_ = false;
    message.clear();
    onEntry_ = nullptr;
    calls << QStringLiteral("hide");
  }
  bool shown() const override { return shown_; }
  bool locked() const override { return locked_; }
  bool leftBehind() override { return left; }

  // Types an entry into the password box and presses Enter; false when the
  // box is not open for one.
  bool enter(const QString& entry) {
    if (!onEntry_) return false;
    const auto handler = onEntry_;
    handler(entry);
    return true;
  }

  QStringList calls;  // in order
  QString message;    // of the password box; empty when none is up
  bool left = false;  // a dead copy's cover is up, until this one shows

 private:
  bool shown_ = false;
  bool locked_ = false;
  std::function<void(const QString&)> onEntry_;
};

}  // namespace platform
