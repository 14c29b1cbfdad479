// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A private connection to the X server for the idle watcher's services, apart
// from Qt's own, with its events handed over from the event loop: the
// watcher sleeps until the server has something to say.
#include <xcb/xcb.h>

#include <QString>
#include <functional>
#include <memory>

#include "platform/desktop/XcbReply.h"

class QSocketNotifier;

namespace platform {

class XcbClient {
 public:
  // Connects to $DISPLAY; connected() is false, with error() saying why,
  // when no server answers.
  XcbClient();
  // A client whose server has the extension, or nullptr with the reason in
  // error; firstEvent receives the extension's first event number.
  static std::unique_ptr<XcbClient> withExtension(xcb_extension_t* extension, const QString& extensionName,
                                                  uint8_t* firstEvent, QString* error);
  ~XcbClient();
  XcbClient(const XcbClient&) = delete;
  XcbClient& operator=(const XcbClient&) = delete;

  bool connected() const { return connection_ != nullptr; }
  QString error() const { return error_; }
  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t root() const { return root_; }

  // Every event read from the connection goes to the handler, from the event
  // loop. When the server goes away, so does the application's own
  // connection, and Qt ends the program.
  void onEvent(std::function<void(const xcb_generic_event_t&)> handler) { handler_ = std::move(handler); }

  // Sends what is queued, and hands over later from the event loop any event
  // that a reply brought in meanwhile: xcb keeps those in its own queue, where
  // the socket's readiness no longer shows them.
  void flush();

  xcb_atom_t atom(const QString& name);

 private:
  void readEvents();

  xcb_connection_t* connection_ = nullptr;
  xcb_window_t root_ = XCB_NONE;
  QString error_;
  std::unique_ptr<QSocketNotifier> readable_;
  std::function<void(const xcb_generic_event_t&)> handler_;
  bool drainQueued_ = false;
};

}  // namespace platform
