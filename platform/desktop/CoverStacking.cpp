// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/CoverStacking.h"

#include <QRect>
#include <vector>

#include "platform/desktop/InstanceGuard.h"
#include "platform/desktop/XcbClient.h"

namespace platform {

namespace {

// Every resource a client creates carries the client's own base in the bits
// that the resource mask leaves out.
bool sameClient(xcb_connection_t* c, xcb_window_t a, xcb_window_t b) {
  const uint32_t mask = xcb_get_setup(c)->resource_id_mask;
  return (a & ~mask) == (b & ~mask);
}

enum class Kind { Hidden, Managed, Unmanaged };

// Only what can be seen counts: a window manager keeps windows of its own
// mapped off the screen. Windows that no window manager manages (the run's,
// the saver it starts underneath) place themselves.
Kind kindOf(xcb_connection_t* c, xcb_window_t window, const QRect& screen) {
  const XReply<xcb_get_window_attributes_reply_t> state =
      xreply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
  if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE || state->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT)
    return Kind::Hidden;
  const XReply<xcb_get_geometry_reply_t> geometry = xreply(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
  if (!geometry || !screen.intersects(QRect(geometry->x, geometry->y, geometry->width, geometry->height)))
    return Kind::Hidden;
  return state->override_redirect ? Kind::Unmanaged : Kind::Managed;
}

}  // namespace

CoverStacking::CoverStacking(std::function<void()> onRootResized)
    : client_(std::make_unique<XcbClient>()), onRootResized_(std::move(onRootResized)) {
  if (!client_->connected()) return;
  client_->onEvent([this](const xcb_generic_event_t& event) { handle(event); });
  watchChildren(false);
}

CoverStacking::~CoverStacking() = default;

void CoverStacking::follow(xcb_window_t cover) {
  if (!client_->connected()) return;
  cover_ = cover;
  watchChildren(true);
  keepPlace();
}

void CoverStacking::stop() {
  if (!client_->connected() || cover_ == XCB_NONE) return;
  cover_ = XCB_NONE;
  watchChildren(false);
}

// The root's children are watched only while the cover is up: otherwise
// every window moved on the desktop would wake this program.
void CoverStacking::watchChildren(bool children) {
  const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | (children ? XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY : 0);
  xcb_change_window_attributes(client_->connection(), client_->root(), XCB_CW_EVENT_MASK, &mask);
  client_->flush();
}

void CoverStacking::handle(const xcb_generic_event_t& event) {
  const uint8_t type = event.response_type & 0x7f;
  if (type == XCB_CONFIGURE_NOTIFY &&
      reinterpret_cast<const xcb_configure_notify_event_t&>(event).window == client_->root()) {
    if (onRootResized_) onRootResized_();
    return;
  }
  if (cover_ != XCB_NONE && (type == XCB_MAP_NOTIFY || type == XCB_CONFIGURE_NOTIFY || type == XCB_CIRCULATE_NOTIFY))
    keepPlace();
}

// Acts only when an ordinary window of another program (one a window manager
// manages, or would) shows above the cover, so that its own move, heard
// back, ends there: the cover goes right below the run's lowest window, or
// above that window when it stands above all of the run's, and the run
// raises its own above the cover again. Windows that place themselves (the
// saver the run starts underneath) are left where they are.
void CoverStacking::keepPlace() {
  xcb_connection_t* c = client_->connection();
  const XReply<xcb_get_geometry_reply_t> root =
      xreply(xcb_get_geometry_reply(c, xcb_get_geometry(c, client_->root()), nullptr));
  const XReply<xcb_query_tree_reply_t> tree = xreply(xcb_query_tree_reply(c, xcb_query_tree(c, client_->root()), nullptr));
  if (!root || !tree) return;
  const QRect screen(0, 0, root->width, root->height);
  const xcb_atom_t selection = client_->atom(QString::fromLatin1(kRunSelection));
  const XReply<xcb_get_selection_owner_reply_t> owner =
      xreply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
  const xcb_window_t run = owner ? owner->owner : XCB_NONE;

  // Bottom to top: where the cover is, the run's lowest and topmost windows
  // that show, and the others' ordinary windows that show above the cover.
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  int coverAt = -1;
  int lowestRunAt = -1;
  int topRunAt = -1;
  std::vector<int> othersAbove;
  for (int i = 0; i < count; ++i) {
    const xcb_window_t child = children[i];
    if (child == cover_) {
      coverAt = i;
    } else if (run != XCB_NONE && sameClient(c, child, run)) {
      if (kindOf(c, child, screen) == Kind::Hidden) continue;
      if (lowestRunAt < 0) lowestRunAt = i;
      topRunAt = i;
    } else if (coverAt >= 0 && !sameClient(c, child, cover_) && kindOf(c, child, screen) == Kind::Managed) {
      othersAbove.push_back(i);
    }
  }
  if (coverAt < 0 || othersAbove.empty()) return;
  const int topOther = othersAbove.back();
  if (lowestRunAt < 0 || topOther > topRunAt) {
    const uint32_t values[] = {children[topOther], XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c, cover_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  } else if (othersAbove.front() < lowestRunAt) {
    const uint32_t values[] = {children[lowestRunAt], XCB_STACK_MODE_BELOW};
    xcb_configure_window(c, cover_, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE, values);
  } else {
    return;
  }
  client_->flush();
}

}  // namespace platform
