// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/X11LooseInput.h"

#include <cstdlib>
#include <vector>

namespace platform {

namespace {

constexpr uint16_t kButtonEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
// Every combination of the eight modifier bits.
constexpr uint16_t kModifierCombinations = 256;

xcb_window_t rootOf(xcb_connection_t* connection) {
  return xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

xcb_void_cookie_t grabKey(xcb_connection_t* connection, xcb_window_t root, xcb_keycode_t key, uint16_t modifiers) {
  return xcb_grab_key_checked(connection, 1, root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
}

// Checked in the order sent, which costs one round trip for all; true for
// each that the server granted.
std::vector<bool> granted(xcb_connection_t* connection, const std::vector<xcb_void_cookie_t>& requests) {
  std::vector<bool> results;
  results.reserve(requests.size());
  for (const xcb_void_cookie_t& request : requests) {
    xcb_generic_error_t* error = xcb_request_check(connection, request);
    results.push_back(error == nullptr);
    std::free(error);
  }
  return results;
}

// Each key with any modifiers; a key of which another client grabbed some
// combination (a window manager's bindings) is grabbed combination by
// combination, so that only the ones taken already are left out. Few keys
// need that, which keeps the server's list of grabs short.
void grabKeys(xcb_connection_t* connection, xcb_window_t root) {
  const xcb_setup_t* setup = xcb_get_setup(connection);
  std::vector<xcb_keycode_t> keys;
  std::vector<xcb_void_cookie_t> grabs;
  for (int key = setup->min_keycode; key <= setup->max_keycode; ++key) {
    keys.push_back(static_cast<xcb_keycode_t>(key));
    grabs.push_back(grabKey(connection, root, keys.back(), XCB_MOD_MASK_ANY));
  }
  const std::vector<bool> whole = granted(connection, grabs);
  std::vector<xcb_void_cookie_t> partial;
  for (size_t i = 0; i < keys.size(); ++i) {
    if (whole[i]) continue;
    for (uint16_t modifiers = 0; modifiers < kModifierCombinations; ++modifiers)
      partial.push_back(grabKey(connection, root, keys[i], modifiers));
  }
  granted(connection, partial);
}

void grabButtons(xcb_connection_t* connection, xcb_window_t root) {
  granted(connection, {xcb_grab_button_checked(connection, 1, root, kButtonEvents, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_BUTTON_INDEX_ANY,
                                                XCB_MOD_MASK_ANY)});
}

}  // namespace

void catchLooseInput(xcb_connection_t* connection) {
  const xcb_window_t root = rootOf(connection);
  grabKeys(connection, root);
  grabButtons(connection, root);
  xcb_flush(connection);
}

void releaseLooseInput(xcb_connection_t* connection) {
  const xcb_window_t root = rootOf(connection);
  xcb_ungrab_key(connection, XCB_GRAB_ANY, root, XCB_MOD_MASK_ANY);
  xcb_ungrab_button(connection, XCB_BUTTON_INDEX_ANY, root, XCB_MOD_MASK_ANY);
  xcb_flush(connection);
}

}  // namespace platform
