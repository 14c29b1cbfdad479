// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen cover's keeper: a process of its own that holds the loose input
// (X11LooseInput.h) for as long as a cover is up, whether the program that
// showed the cover lives or not. The X server keeps a dead program's cover
// on the screen with the focus on it, but none of its grabs: without the
// keeper, a window that takes the focus meanwhile (a window manager's
// Alt+Tab, a window newly mapped) would get the keys typed at the lock.
#include <sys/types.h>
#include <xcb/xcb.h>

namespace platform {

// The root window's property (a WINDOW) that names the keeper's own window
// while it lives.
inline constexpr char kCoverKeeperMark[] = "GLIMMERBY_COVER_KEEPER";

// A keeper lives for the display (the one of a copy of this program that
// died, perhaps).
bool coverKeeperAlive(xcb_connection_t* connection, xcb_window_t root);
// Starts a keeper for the cover that the root's kCoverMark names: it holds
// the loose input, sizes the cover to the root as it grows, raises it over a
// window mapped while no run is up, grabs keyboard and pointer for it while
// the program that shows it (the cover's _NET_WM_PID) is dead, and ends as
// the root's kCoverMark goes.
// Returns its process id, or -1 when it could not be started.
pid_t startCoverKeeper();
// Takes the root's kCoverKeeperMark away where it names a keeper that is
// gone (killed, it could not take it along).
void forgetDeadKeeper(xcb_connection_t* connection, xcb_window_t root);
// A descriptor that turns readable once the keeper started here has ended
// (killed, say, while the cover is up); -1 when it cannot be watched.
int watchCoverKeeper(pid_t keeper);
// Waits for the keeper started here to end, once the root's kCoverMark is
// gone; ends it when it does not.
void endCoverKeeper(pid_t keeper);

}  // namespace platform
