// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Giving the screen back to the running saver: one protocol for the menu's
// Resume and its time-out, the password dialog's Cancel, both message
// windows and the test run.
namespace glim {

enum class BannerRestart {
  LoadOnly,      // load the banner (no effect when the timer loaded it)
  UnloadReload,  // unload the banner and load it again
};

// RunState 1, the banner's Timer2 enabled (which loads the banner, whose load
// closes the popups), InputArmed False, then the banner loaded as asked. The
// start-up sequence then runs again from its first step.
void ResumeSaver(BannerRestart restart);

}  // namespace glim
