// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/InputGrab.h"

#include "platform/desktop/XcbReply.h"

namespace platform {

namespace {

// Asks the X server for the keyboard and the pointer in one go, tells which of the two was
// granted, and picks the wait before the next try.
constexpr int kRetryMs = 1000;
constexpr int kFastRetryMs = 5;

constexpr uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

template <class Reply>
bool granted(Reply* raw) {
  const auto reply = xreply(raw);
  // No reply, as when the connection has failed, counts as not granted.
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

}  // namespace

InputHeld grabInput(xcb_connection_t* connection, xcb_window_t window) {
  // Both requests go out before either reply is awaited, and a refused keyboard does not stop the
  // pointer's grab.
  const auto keyboard =
      xcb_grab_keyboard(connection, 1, window, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
  const auto pointer = xcb_grab_pointer(connection, 1, window, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                        XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
  const bool keys = granted(xcb_grab_keyboard_reply(connection, keyboard, nullptr));
  const bool mouse = granted(xcb_grab_pointer_reply(connection, pointer, nullptr));
  return {keys, mouse};
}

void releaseInput(xcb_connection_t* connection) {
  xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
  xcb_flush(connection);
}

int nextGrabTry(InputHeld held, const QDeadlineTimer& fastUntil) {
  // Holding only the keyboard gives 5 ms before the deadline and 1000 ms after it; holding both
  // gives 1000 ms.
  return !held.all() && !fastUntil.hasExpired() ? kFastRetryMs : kRetryMs;
}

}  // namespace platform
