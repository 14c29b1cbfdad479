// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A request from outside to end the program: SIGTERM (the idle watcher ending
// a run, a logout) or SIGHUP (the session going). The program ends itself in
// order from the event loop, instead of dying where it stands with what it
// started still running.
#include <functional>

#include "platform/system/SignalNotice.h"

namespace platform {

class TerminationRequest {
 public:
  // onRequest runs from the event loop when the request comes.
  explicit TerminationRequest(std::function<void()> onRequest);

  // Once the program has ended itself: ends the process by the signal that
  // came, as it would have ended without the handler, so that whoever
  // started it can tell; returns at once when none came.
  void endAsRequested() const;

 private:
  int received_ = 0;
  SignalNotice notice_;
};

}  // namespace platform
