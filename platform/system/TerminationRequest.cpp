// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/TerminationRequest.h"

#include <signal.h>

namespace platform {

TerminationRequest::TerminationRequest(std::function<void()> onRequest)
    : notice_({SIGTERM, SIGHUP}, [this, onRequest = std::move(onRequest)](int signalNumber) {
        const bool first = received_ == 0;
        received_ = signalNumber;
        if (first && onRequest) onRequest();
      }) {}

void TerminationRequest::endAsRequested() const {
  if (received_ == 0) return;
  ::signal(received_, SIG_DFL);
  ::raise(received_);
}

}  // namespace platform
