// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replies and atoms of any xcb connection, without the toolkit's GUI.
#include <xcb/xcb.h>

#include <QByteArray>
#include <cstdlib>
#include <memory>
#include <optional>

namespace platform {

// An xcb reply, freed when it goes.
template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XReply<Reply> xreply(Reply* reply) {
  return XReply<Reply>(reply, &std::free);
}

// The atom of that name, made when the server has none yet; nullopt when
// the server does not answer.
inline std::optional<xcb_atom_t> internAtom(xcb_connection_t* connection, const QByteArray& name) {
  const auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.constData());
  const XReply<xcb_intern_atom_reply_t> reply = xreply(xcb_intern_atom_reply(connection, cookie, nullptr));
  if (!reply) return std::nullopt;
  return reply->atom;
}

// The one window that a property of type WINDOW names; nullopt when the
// property is missing or holds anything else. Plain xcb: usable where
// nothing of Qt may run (the cover's keeper, a fork).
inline std::optional<xcb_window_t> windowProperty(xcb_connection_t* connection, xcb_window_t window,
                                                  xcb_atom_t property) {
  const XReply<xcb_get_property_reply_t> reply = xreply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
  if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 ||
      xcb_get_property_value_length(reply.get()) != sizeof(xcb_window_t))
    return std::nullopt;
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
}

}  // namespace platform
