// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The end of the program on a request from outside (a logout, the idle
// watcher ending its run).
namespace glim {

// Ends the program as End does: the saver started underneath is ended
// first, then the lock is released and every window closed.
void EndOnRequest();

}  // namespace glim
