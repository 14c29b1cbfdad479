// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A window that belongs to another (a dialog's box) has no taskbar entry of
// its own: the X window manager and the panel are told so by the window's
// _NET_WM_STATE, which Qt keeps as set when it shows the window. Without an
// X server (Qt's offscreen platform) there is nothing to tell.
class QWidget;

namespace platform {

// For a top-level window that is not shown yet.
void keepOffTaskbar(QWidget* window);

}  // namespace platform
