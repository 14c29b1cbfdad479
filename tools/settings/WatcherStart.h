// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The idle watcher for the session the settings run in: once the dialog has
// made Glimmerby the screen saver, it is the watcher that starts it.

namespace settings {

// Has a glimmerby-idle run for this user and display: the systemd user unit
// when the user's service manager runs its programs on this display and has
// the unit and a watcher comes up through it, otherwise the program itself (the one beside this program, else
// the one on PATH), detached, on this drive. One that runs already (it owns
// its selection on the display) is left alone and no second is started. A watcher that cannot be started
// is said on standard error; the settings open all the same.
void startIdleWatcher();

}  // namespace settings
