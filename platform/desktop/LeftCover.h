// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A screen cover that outlives its program: while it is up, the X server
// keeps the cover's window when the cover's connection goes (its close-down
// mode), and a property on the root window names it. A copy of the program
// started again finds it there, puts its own cover over it and ends it.
#include <xcb/xcb.h>

namespace platform {

class XcbClient;

// The root window's property (a WINDOW) that names the cover that is up, and
// the property on the cover itself that says it is one.
inline constexpr char kCoverMark[] = "GLIMMERBY_COVER";

// From now on the server keeps the client's windows when it goes, and the
// root names the cover.
void markCover(XcbClient& client, xcb_window_t cover);
// The server no longer keeps anything of the client when it goes, and the
// root names no cover (unless another client's).
void unmarkCover(XcbClient& client, xcb_window_t cover);
// The cover that a copy of this program left on the screen as it died: on
// the screen still, marked as a cover, another client's. XCB_NONE when there
// is none.
xcb_window_t leftCover(XcbClient& client);
// Ends what that copy left behind: its windows and all else the server kept
// of it.
void endLeftCover(XcbClient& client, xcb_window_t cover);

}  // namespace platform
