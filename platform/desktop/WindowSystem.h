// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window operations of the desktop: the running saver's own stacking and
// focus, keeping on top, system-modality, the active window, the pointer's
// place and the control under it.
#include <QPoint>
#include <memory>

#include "platform/desktop/WindowRole.h"

class QWidget;

namespace platform {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Takes a top-level window of the running saver into the program's own
  // stacking, before it is first shown: no window manager frames it or lists
  // it, and while it is shown it stays above every other program's window in
  // the place of its role (WindowRole.h). Of the shown windows whose role
  // takes the focus, the one that came up or was brought to the front last
  // has the keyboard focus. Managed leaves the window to the window manager.
  virtual void adopt(QWidget* window, WindowRole role) = 0;
  // The role the window was adopted with; Managed for any other.
  virtual WindowRole roleOf(QWidget* window) = 0;
  // While the saver runs (a run, or a test run from the configuration
  // dialog), a message box that belongs to none of its windows is one of
  // them all the same: above every window, holding the input while it waits.
  virtual void setRunMode(bool on) = 0;
  virtual bool runMode() const = 0;
  // Puts the top-level window above every window that is not topmost, without
  // moving or resizing it; it stays there. The boxes it owns that are shown
  // (a message box that does not wait) stay above it. For an adopted window:
  // checks that it is in its place, which costs nothing while the desktop's
  // windows have not changed.
  virtual void makeTopmost(QWidget* window) = 0;
  // Makes the window the only one of this program that takes input, until it
  // is hidden or another window is made system-modal, and gives it the focus.
  virtual void setSysModal(QWidget* window) = 0;
  // Raises the top-level window and gives it the keyboard focus, as when the
  // user comes back to it. An adopted window goes to the front of its role's
  // place (a backdrop: above every other program's window there is now), and
  // has the focus when its role takes it.
  virtual void activate(QWidget* window) = 0;
  // A program that this one started has ended. On a bare X server the
  // keyboard focus its window had goes to no window; the window of this
  // program that had it last takes it back then, as a window manager would
  // give it.
  virtual void startedProgramEnded() = 0;
  // The active top-level window of this program, or nullptr.
  virtual QWidget* activeWindow() = 0;
  // The pointer's position on the screen, in pixels.
  virtual QPoint cursorPos() = 0;
  // The control under a screen point: a label or line counts as the panel
  // that holds it, an inner part of a composite control as that control.
  virtual QWidget* controlAt(QPoint screenPos) = 0;
};

// The desktop's: the X server's stacking and focus for the adopted windows,
// Qt for the rest; a window that closes with the focus gives it back to the
// one it came from (FocusReturn.h).
std::unique_ptr<WindowSystem> makeDesktopWindowSystem();

}  // namespace platform
