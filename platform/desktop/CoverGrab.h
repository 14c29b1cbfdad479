// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen cover's hold on the keyboard and the pointer, on the cover's own
// connection: the saver's input lock needs the toolkit's windows, the cover
// has none.
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QTimer>

namespace platform {

class CoverGrab {
 public:
  explicit CoverGrab(xcb_connection_t* connection);
  ~CoverGrab();
  CoverGrab(const CoverGrab&) = delete;
  CoverGrab& operator=(const CoverGrab&) = delete;

  // Grabs both for the window and keeps trying until both are held (in the
  // first seconds every few milliseconds, then once a second), and keeps
  // them while wanted: another client (a run coming up) may hold them first.
  void lock(xcb_window_t window);
  // Lets both go and stops trying; nothing when not locked.
  void unlock();
  bool wanted() const { return window_ != XCB_NONE; }

 private:
  void grab();

  xcb_connection_t* connection_;
  xcb_window_t window_ = XCB_NONE;
  QTimer retry_;
  QDeadlineTimer fastUntil_;
};

}  // namespace platform
