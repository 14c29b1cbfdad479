// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/XcbClient.h"

#include <QMetaObject>
#include <QSocketNotifier>

#include "platform/desktop/X11Session.h"

namespace platform {

XcbClient::XcbClient() {
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) {
    xcb_disconnect(connection);
    error_ = QStringLiteral("cannot connect to the X server of DISPLAY=%1").arg(qEnvironmentVariable("DISPLAY"));
    return;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber && screens.rem; ++i) xcb_screen_next(&screens);
  connection_ = connection;
  root_ = screens.data->root;
  readable_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection), QSocketNotifier::Read);
  QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { readEvents(); });
}

std::unique_ptr<XcbClient> XcbClient::withExtension(xcb_extension_t* extension, const QString& extensionName,
                                                    uint8_t* firstEvent, QString* error) {
  auto client = std::make_unique<XcbClient>();
  const xcb_query_extension_reply_t* present =
      client->connected() ? xcb_get_extension_data(client->connection(), extension) : nullptr;
  if (present && present->present) {
    *firstEvent = present->first_event;
    return client;
  }
  if (error) *error = client->connected() ? QStringLiteral("the X server lacks the %1 extension").arg(extensionName)
                                          : client->error();
  return nullptr;
}

XcbClient::~XcbClient() {
  readable_.reset();
  if (connection_) xcb_disconnect(connection_);
}

void XcbClient::flush() {
  if (!connection_) return;
  xcb_flush(connection_);
  if (drainQueued_) return;
  drainQueued_ = true;
  QMetaObject::invokeMethod(
      readable_.get(),
      [this] {
        drainQueued_ = false;
        readEvents();
      },
      Qt::QueuedConnection);
}

xcb_atom_t XcbClient::atom(const QString& name) {
  return internAtom(connection_, name.toLatin1()).value_or(xcb_atom_t(XCB_ATOM_NONE));
}

void XcbClient::readEvents() {
  if (!connection_) return;
  while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
    const XReply<xcb_generic_event_t> owned = xreply(event);
    if (handler_) handler_(*event);
  }
  // A broken connection reads as ready for ever.
  if (!xcb_connection_has_error(connection_)) return;
  readable_->setEnabled(false);
  x11ServerWent();
}

}  // namespace platform
