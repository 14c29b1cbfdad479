// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this session has an X server that a program can watch.
#include <QString>
#include <functional>

namespace platform {

// Why there is no X session to watch, in words for the user; empty when
// $DISPLAY names a server that answers. A Wayland session does not count,
// even with an X server for older programs: that server sees neither the
// idle time nor the input of the session's other programs.
QString x11SessionProblem();

// $DISPLAY, for messages.
QString x11DisplayName();

// From now on the handler runs, from the event loop, once the first of this
// program's own connections to the X server (XcbClient) breaks: the server
// went away. nullptr takes it away.
void whenX11ServerGoes(std::function<void()> handler);
// Said by a connection that found itself broken.
void x11ServerWent();

}  // namespace platform
