// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverGrab.h"

#include "platform/desktop/InputGrab.h"

namespace platform {

CoverGrab::CoverGrab(xcb_connection_t* connection) : connection_(connection) {
  QObject::connect(&retry_, &QTimer::timeout, [this] { grab(); });
}

CoverGrab::~CoverGrab() { unlock(); }

void CoverGrab::lock(xcb_window_t window) {
  if (!connection_ || window == XCB_NONE) return;
  window_ = window;
  fastUntil_ = QDeadlineTimer(kGrabFastRetryForMs);
  grab();
}

void CoverGrab::unlock() {
  if (!wanted()) return;
  window_ = XCB_NONE;
  retry_.stop();
  releaseInput(connection_);
}

// Grabbing again takes what another client let go, and takes back what was
// lost; a grab held already is only renewed.
void CoverGrab::grab() { retry_.start(nextGrabTry(grabInput(connection_, window_), fastUntil_)); }

}  // namespace platform
