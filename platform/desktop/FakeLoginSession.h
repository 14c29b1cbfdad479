// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A login session whose requests the test sends, with its inhibitor and
// hint recorded.
#include <QString>
#include <vector>

#include "platform/desktop/LoginSession.h"

namespace platform {

class FakeLoginSession : public LoginSession {
 public:
  void onLock(std::function<void()> handler) override { onLock_ = std::move(handler); }
  void onPrepareForSleep(std::function<void(bool)> handler) override { onSleep_ = std::move(handler); }
  QString delaySleep() override;
  void allowSleep() override { delaying_ = false; }
  bool delayingSleep() const override { return delaying_; }
  void setLockedHint(bool locked) override { hints.push_back(locked); }

  // logind sends its Lock, or its PrepareForSleep.
  void lock();
  void prepareForSleep(bool sleeping);

  QString inhibitError;      // what delaySleep() answers; empty: it takes one
  std::vector<bool> hints;   // every LockedHint set, in order
  int inhibitorsTaken = 0;

 private:
  bool delaying_ = false;
  std::function<void()> onLock_;
  std::function<void(bool)> onSleep_;
};

}  // namespace platform
