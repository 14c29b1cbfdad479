// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xfixes.h>

#include <map>

#include "platform/desktop/DisplaySelections.h"
#include "platform/desktop/XcbClient.h"

namespace platform {

namespace {

constexpr uint32_t kOwnerChanges = XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                   XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                   XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE;

class X11DisplaySelections : public DisplaySelections {
 public:
  X11DisplaySelections(std::unique_ptr<XcbClient> client, uint8_t firstEvent)
      : client_(std::move(client)), selectionNotify_(firstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
    xcb_connection_t* c = client_->connection();
    window_ = xcb_generate_id(c);
    xcb_create_window(c, 0, window_, client_->root(), -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    client_->onEvent([this](const xcb_generic_event_t& event) { handle(event); });
    client_->flush();
  }

  // Owner first, then a second look: of two programs that claim at once, the
  // later one set last and keeps it; the other sees it lost.
  bool claim(const QString& name, std::function<void()> onLost) override {
    const xcb_atom_t selection = client_->atom(name);
    if (selection == XCB_ATOM_NONE || owner(selection) != XCB_NONE) return false;
    xcb_set_selection_owner(client_->connection(), window_, selection, XCB_CURRENT_TIME);
    if (owner(selection) != window_) return false;
    claimed_[selection] = std::move(onLost);
    return true;
  }

  bool watch(const QString& name, std::function<void(bool owned)> onChange) override {
    const xcb_atom_t selection = client_->atom(name);
    if (selection == XCB_ATOM_NONE) return false;
    xcb_xfixes_select_selection_input(client_->connection(), window_, selection, kOwnerChanges);
    watched_[selection] = std::move(onChange);
    return owner(selection) != XCB_NONE;
  }

  void whenOwnerShows(const QString& name, std::function<void()> onShown) override {
    const xcb_atom_t selection = client_->atom(name);
    if (selection == XCB_ATOM_NONE) return;
    waits_.erase(selection);
    if (onShown) {
      xcb_xfixes_select_selection_input(client_->connection(), window_, selection, kOwnerChanges);
      waits_[selection] = {XCB_NONE, std::move(onShown)};
    }
    watchRoot();
  }

  void whenOwnerMarked(const QString& name, const QString& mark, std::function<void()> onMarked) override {
    const xcb_atom_t selection = client_->atom(name);
    if (selection == XCB_ATOM_NONE) return;
    marks_.erase(selection);
    const xcb_atom_t property = client_->atom(mark);
    if (!onMarked || property == XCB_ATOM_NONE) return;
    xcb_xfixes_select_selection_input(client_->connection(), window_, selection, kOwnerChanges);
    marks_[selection] = {property, XCB_NONE, std::move(onMarked)};
    followMark(selection, owner(selection));
  }

 private:
  xcb_window_t owner(xcb_atom_t selection) {
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_get_selection_owner_reply_t> reply = xreply(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    client_->flush();
    return reply ? reply->owner : XCB_NONE;
  }

  void handle(const xcb_generic_event_t& event) {
    const uint8_t type = event.response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY) propertyChanged(reinterpret_cast<const xcb_property_notify_event_t&>(event));
    if (type == XCB_MAP_NOTIFY) mapped(reinterpret_cast<const xcb_map_notify_event_t&>(event));
    if (type == selectionNotify_) ownerChanged(reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event));
    if (type == XCB_SELECTION_CLEAR) lost(reinterpret_cast<const xcb_selection_clear_event_t&>(event));
    if (type == XCB_SELECTION_REQUEST) refuse(reinterpret_cast<const xcb_selection_request_event_t&>(event));
  }

  void ownerChanged(const xcb_xfixes_selection_notify_event_t& notice) {
    const bool owned = notice.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER && notice.owner != XCB_NONE;
    if (marks_.contains(notice.selection)) followMark(notice.selection, owned ? notice.owner : XCB_NONE);
    if (const auto wait = waits_.find(notice.selection); wait != waits_.end()) {
      wait->second.owner = owned ? notice.owner : XCB_NONE;
      if (ownerShows(wait->second.owner)) shown(notice.selection);
    }
    const auto found = watched_.find(notice.selection);
    if (found == watched_.end() || !found->second) return;
    const std::function<void(bool)> notify = found->second;
    notify(owned);
  }

  // The owner's window is watched for its properties before they are read,
  // so that a mark put on meanwhile is heard of.
  void followMark(xcb_atom_t selection, xcb_window_t ownerWindow) {
    MarkWait& wait = marks_[selection];
    wait.owner = ownerWindow;
    if (ownerWindow == XCB_NONE) return;
    xcb_connection_t* c = client_->connection();
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, ownerWindow, XCB_CW_EVENT_MASK, &mask);
    const XReply<xcb_get_property_reply_t> property = xreply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, ownerWindow, wait.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr));
    client_->flush();
    if (property && property->type != XCB_ATOM_NONE) marked(selection);
  }

  void propertyChanged(const xcb_property_notify_event_t& notice) {
    if (notice.state != XCB_PROPERTY_NEW_VALUE) return;
    for (const auto& [selection, wait] : marks_) {
      if (wait.owner == notice.window && wait.property == notice.atom) {
        marked(selection);
        return;
      }
    }
  }

  void marked(xcb_atom_t selection) {
    const std::function<void()> notify = std::move(marks_[selection].onMarked);
    marks_.erase(selection);
    if (notify) notify();
  }

  void lost(const xcb_selection_clear_event_t& notice) {
    const auto found = claimed_.find(notice.selection);
    if (found == claimed_.end()) return;
    const std::function<void()> notify = std::move(found->second);
    claimed_.erase(found);
    if (notify) notify();
  }

  void mapped(const xcb_map_notify_event_t& notice) {
    if (notice.event != client_->root()) return;
    for (auto& [selection, wait] : waits_) {
      if (wait.owner != XCB_NONE && sameClient(notice.window, wait.owner) && draws(notice.window)) {
        shown(selection);
        return;
      }
    }
  }

  void shown(xcb_atom_t selection) {
    const std::function<void()> notify = std::move(waits_[selection].onShown);
    waits_.erase(selection);
    watchRoot();
    if (notify) notify();
  }

  // Every resource a client creates carries the client's own base in the
  // bits that the resource mask leaves out.
  bool sameClient(xcb_window_t a, xcb_window_t b) const {
    const uint32_t mask = xcb_get_setup(client_->connection())->resource_id_mask;
    return (a & ~mask) == (b & ~mask);
  }

  bool draws(xcb_window_t window) {
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_get_window_attributes_reply_t> state =
        xreply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return state && state->map_state == XCB_MAP_STATE_VIEWABLE && state->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
  }

  bool ownerShows(xcb_window_t owner) {
    if (owner == XCB_NONE) return false;
    xcb_connection_t* c = client_->connection();
    const XReply<xcb_query_tree_reply_t> tree =
        xreply(xcb_query_tree_reply(c, xcb_query_tree(c, client_->root()), nullptr));
    if (!tree) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
      if (sameClient(children[i], owner) && draws(children[i])) return true;
    }
    return false;
  }

  void watchRoot() {
    const uint32_t mask = waits_.empty() ? XCB_EVENT_MASK_NO_EVENT : XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(client_->connection(), client_->root(), XCB_CW_EVENT_MASK, &mask);
    client_->flush();
  }

  // The selections are markers, with nothing to convert: every request is
  // answered with no property, as a refusal.
  void refuse(const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t answer{};
    answer.response_type = XCB_SELECTION_NOTIFY;
    answer.time = request.time;
    answer.requestor = request.requestor;
    answer.selection = request.selection;
    answer.target = request.target;
    answer.property = XCB_ATOM_NONE;
    xcb_send_event(client_->connection(), 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&answer));
    client_->flush();
  }

  std::unique_ptr<XcbClient> client_;
  uint8_t selectionNotify_;
  xcb_window_t window_ = XCB_NONE;
  std::map<xcb_atom_t, std::function<void()>> claimed_;
  std::map<xcb_atom_t, std::function<void(bool)>> watched_;
  // The root's children are watched only while a wait lasts: otherwise every
  // window moved on the desktop would wake this program.
  struct OwnerWait {
    xcb_window_t owner = XCB_NONE;
    std::function<void()> onShown;
  };
  std::map<xcb_atom_t, OwnerWait> waits_;
  struct MarkWait {
    xcb_atom_t property = XCB_ATOM_NONE;
    xcb_window_t owner = XCB_NONE;
    std::function<void()> onMarked;
  };
  std::map<xcb_atom_t, MarkWait> marks_;
};

}  // namespace

std::unique_ptr<DisplaySelections> makeX11DisplaySelections(QString* error) {
  uint8_t firstEvent = 0;
  std::unique_ptr<XcbClient> client =
      XcbClient::withExtension(&xcb_xfixes_id, QStringLiteral("XFixes"), &firstEvent, error);
  if (!client) return nullptr;
  xcb_connection_t* c = client->connection();
  const XReply<xcb_xfixes_query_version_reply_t> version = xreply(
      xcb_xfixes_query_version_reply(c, xcb_xfixes_query_version(c, 5, 0), nullptr));
  if (!version) {
    if (error) *error = QStringLiteral("the X server's XFixes extension does not answer");
    return nullptr;
  }
  return std::make_unique<X11DisplaySelections>(std::move(client), firstEvent);
}

}  // namespace platform
