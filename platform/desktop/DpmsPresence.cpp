#include "platform/desktop/DpmsPresence.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace platform {

std::optional<bool> displayHasDpms() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  std::optional<bool> present;
  if (!xcb_connection_has_error(connection)) {
    constexpr char kName[] = "DPMS";
    xcb_query_extension_reply_t* reply =
        xcb_query_extension_reply(connection, xcb_query_extension(connection, sizeof kName - 1, kName), nullptr);
    if (reply) present = reply->present != 0;
    std::free(reply);
  }
  xcb_disconnect(connection);
  return present;
}

}  // namespace platform
