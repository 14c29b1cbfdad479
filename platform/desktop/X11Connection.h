#pragma once
// The application's own connection to the X server, for the few requests Qt
// does not make itself.
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

namespace platform {

// Qt's xcb connection, or nullptr on another platform (such as offscreen).
inline xcb_connection_t* x11Connection() {
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// An xcb reply, freed when it goes.
template <class Reply>
using XReply = std::unique_ptr<Reply, decltype(&std::free)>;

template <class Reply>
XReply<Reply> xreply(Reply* reply) {
  return XReply<Reply>(reply, &std::free);
}

}  // namespace platform
