// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a top-level window is to the desktop.
namespace platform {

enum class WindowRole {
  // An ordinary window: the window manager frames it, lists it in the
  // taskbar, stacks and focuses it.
  Managed,
  // The running saver's own windows. No window manager handles them: they
  // have no frame and no taskbar entry, and the program stacks and focuses
  // them itself, above every other window, in this order from the bottom up.
  // Another program's window that comes up after the backdrop was last
  // brought to the front (the saver started underneath) lies between the
  // backdrop and the strip.
  Backdrop,    // the blank screen
  Strip,       // the banner strip
  Dialog,      // the menu, the password dialog, the message windows
  Notice,      // what takes no focus: the screen is not locked, a box that does not wait
  MessageBox,  // a message box over any of them
};

// True for the running saver's own windows.
constexpr bool runsTheSaver(WindowRole role) { return role != WindowRole::Managed; }

// True for the windows that take the keyboard focus when they come up. The
// backdrop and the strip leave it where it is: the run holds the keyboard
// anyway, and a window manager keeps a full-screen saver underneath above its
// panel only while that saver has the focus.
constexpr bool takesKeyboardFocus(WindowRole role) {
  return role == WindowRole::Dialog || role == WindowRole::MessageBox;
}

}  // namespace platform
