// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/LeftCover.h"

#include <QString>
#include <cstdlib>

#include "platform/desktop/XcbClient.h"
#include "platform/desktop/XcbReply.h"

namespace platform {

namespace {

xcb_atom_t markAtom(XcbClient& client) { return client.atom(QString::fromLatin1(kCoverMark)); }

std::optional<xcb_window_t> windowIn(XcbClient& client, xcb_window_t window) {
  return windowProperty(client.connection(), window, markAtom(client));
}

bool ownWindow(XcbClient& client, xcb_window_t window) {
  const xcb_setup_t* setup = xcb_get_setup(client.connection());
  return (window & ~setup->resource_id_mask) == setup->resource_id_base;
}

}  // namespace

void markCover(XcbClient& client, xcb_window_t cover) {
  xcb_connection_t* c = client.connection();
  const xcb_atom_t mark = markAtom(client);
  xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_RETAIN_PERMANENT);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, cover, mark, XCB_ATOM_WINDOW, 32, 1, &cover);
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, client.root(), mark, XCB_ATOM_WINDOW, 32, 1, &cover);
  client.flush();
}

void unmarkCover(XcbClient& client, xcb_window_t cover) {
  xcb_connection_t* c = client.connection();
  xcb_set_close_down_mode(c, XCB_CLOSE_DOWN_DESTROY_ALL);
  if (windowIn(client, client.root()) == cover) xcb_delete_property(c, client.root(), markAtom(client));
  // Had by the server at once: the program may end right after, and the
  // server may drop what it has not read from a connection that goes.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Another program may have written the root's property: only a window that
// is on the screen and says it is a cover counts, and never one of this
// client's own.
xcb_window_t leftCover(XcbClient& client) {
  if (!client.connected()) return XCB_NONE;
  const std::optional<xcb_window_t> named = windowIn(client, client.root());
  if (!named || *named == XCB_NONE || ownWindow(client, *named) || windowIn(client, *named) != named)
    return XCB_NONE;
  xcb_connection_t* c = client.connection();
  const XReply<xcb_get_window_attributes_reply_t> state =
      xreply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, *named), nullptr));
  if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE || !state->override_redirect) return XCB_NONE;
  return *named;
}

void endLeftCover(XcbClient& client, xcb_window_t cover) {
  xcb_kill_client(client.connection(), cover);
  client.flush();
}

}  // namespace platform
