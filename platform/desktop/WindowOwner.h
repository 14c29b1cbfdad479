// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which process made a window, as the X server tells it through its
// X-Resource extension (not what the window claims of itself).
#include <xcb/res.h>

#include <cstdint>
#include <optional>

namespace platform {

// False when the server has no X-Resource extension, or too old a one to
// name processes.
bool serverTellsWindowOwners(xcb_connection_t* connection);

// The process of the client that made the window; none when the server cannot
// tell (no extension, a client of another machine, a window gone).
std::optional<std::int64_t> windowOwner(xcb_connection_t* connection, std::uint32_t window);

// The same question and its answer apart, for a caller that takes the answer
// when it comes (XAnswers).
xcb_res_query_client_ids_cookie_t askWindowOwner(xcb_connection_t* connection, std::uint32_t window);
std::optional<std::int64_t> ownerFrom(const xcb_res_query_client_ids_reply_t* reply);

}  // namespace platform
