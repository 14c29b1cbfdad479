// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/OtherClient.h"

#include <xcb/screensaver.h>
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace e2e {

namespace {

template <class Reply>
bool granted(Reply* raw) {
  const std::unique_ptr<Reply, decltype(&std::free)> reply(raw, &std::free);
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

}  // namespace

OtherClient::OtherClient() {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection_)) return;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  root_ = screens.data->root;
}

OtherClient::~OtherClient() { xcb_disconnect(connection_); }

bool OtherClient::connected() const { return root_ != 0 && !xcb_connection_has_error(connection_); }

bool OtherClient::grabKeyboard() {
  if (!connected()) return false;
  return granted(xcb_grab_keyboard_reply(
      connection_,
      xcb_grab_keyboard(connection_, 1, root_, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
      nullptr));
}

bool OtherClient::grabPointer() {
  if (!connected()) return false;
  return granted(xcb_grab_pointer_reply(
      connection_,
      xcb_grab_pointer(connection_, 1, root_, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                       XCB_NONE, XCB_NONE, XCB_CURRENT_TIME),
      nullptr));
}

void OtherClient::letGo() {
  if (!connected()) return;
  xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
  xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
  // A round trip: the server has let go once the answer is back.
  std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
}

void OtherClient::suspendScreenSaver(bool suspend) {
  if (!connected()) return;
  xcb_screensaver_suspend(connection_, suspend ? 1 : 0);
  const std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&std::free)> sync(
      xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &std::free);
}

}  // namespace e2e
