// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/WindowOwner.h"

#include "platform/desktop/X11Connection.h"

namespace platform {

namespace {

// Process ids came with version 1.2.
bool namesProcesses(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_res_id);
  if (!extension || !extension->present) return false;
  const auto version =
      xreply(xcb_res_query_version_reply(connection, xcb_res_query_version(connection, 1, 2), nullptr));
  return version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
}

}  // namespace

bool serverTellsWindowOwners(xcb_connection_t* connection) {
  static const bool tells = connection && namesProcesses(connection);
  return tells;
}

std::optional<std::int64_t> windowOwner(xcb_connection_t* connection, std::uint32_t window) {
  if (!serverTellsWindowOwners(connection)) return std::nullopt;
  const auto reply = xreply(xcb_res_query_client_ids_reply(connection, askWindowOwner(connection, window), nullptr));
  return ownerFrom(reply.get());
}

xcb_res_query_client_ids_cookie_t askWindowOwner(xcb_connection_t* connection, std::uint32_t window) {
  xcb_res_client_id_spec_t wanted{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
  return xcb_res_query_client_ids(connection, 1, &wanted);
}

std::optional<std::int64_t> ownerFrom(const xcb_res_query_client_ids_reply_t* reply) {
  if (!reply) return std::nullopt;
  // Only the process number was asked for, so each value is one.
  for (auto ids = xcb_res_query_client_ids_ids_iterator(reply); ids.rem > 0; xcb_res_client_id_value_next(&ids)) {
    if (xcb_res_client_id_value_value_length(ids.data) < 1) continue;
    return *xcb_res_client_id_value_value(ids.data);
  }
  return std::nullopt;
}

}  // namespace platform
