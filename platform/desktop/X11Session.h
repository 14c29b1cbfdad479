// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether this session has an X server that a program can watch.
#include <QString>

namespace platform {

// Why there is no X session to watch, in words for the user; empty when
// $DISPLAY names a server that answers. A Wayland session does not count,
// even with an X server for older programs: that server sees neither the
// idle time nor the input of the session's other programs.
QString x11SessionProblem();

// $DISPLAY, for messages.
QString x11DisplayName();

}  // namespace platform
