// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverGrab.h"

#include "platform/desktop/XcbReply.h"

namespace platform {

namespace {

constexpr int kRetryMs = 1000;
// A run that hands its grab over lets go the moment the cover is up.
constexpr int kFastRetryMs = 5;
constexpr int kFastRetryForMs = 3000;

// Keys and buttons meant for another client's window come to the grab
// window; the cover's own windows (its password box) get theirs as usual.
constexpr uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

template <class Reply>
bool granted(Reply* raw) {
  const auto reply = xreply(raw);
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

}  // namespace

CoverGrab::CoverGrab(xcb_connection_t* connection) : connection_(connection) {
  QObject::connect(&retry_, &QTimer::timeout, [this] { grab(); });
}

CoverGrab::~CoverGrab() { unlock(); }

void CoverGrab::lock(xcb_window_t window) {
  if (!connection_ || window == XCB_NONE) return;
  window_ = window;
  fastUntil_ = QDeadlineTimer(kFastRetryForMs);
  grab();
}

void CoverGrab::unlock() {
  if (!wanted()) return;
  window_ = XCB_NONE;
  retry_.stop();
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  xcb_flush(connection_);
}

// Grabbing again takes what another client let go, and takes back what was
// lost; a grab held already is only renewed.
void CoverGrab::grab() {
  const auto keyboard =
      xcb_grab_keyboard(connection_, 1, window_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  const auto pointer = xcb_grab_pointer(connection_, 1, window_, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  const bool keys = granted(xcb_grab_keyboard_reply(connection_, keyboard, nullptr));
  const bool mouse = granted(xcb_grab_pointer_reply(connection_, pointer, nullptr));
  const bool fast = !(keys && mouse) && !fastUntil_.hasExpired();
  retry_.start(fast ? kFastRetryMs : kRetryMs);
}

}  // namespace platform
