// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The screen cover's place among the root window's children, and the root's
// size, heard on a connection of the cover's own, so that the toolkit's
// choice of root events stays as it is.
#include <xcb/xcb.h>

#include <functional>
#include <memory>

namespace platform {

class XcbClient;

class CoverStacking {
 public:
  // onRootResized runs, from the event loop, whenever the root window
  // changes size (a monitor added or resized), where the toolkit may not
  // see a change of monitors.
  explicit CoverStacking(std::function<void()> onRootResized);
  ~CoverStacking();

  // From now on the cover stands right below the lowest window of the run
  // (the owner of the run selection) and above every ordinary window of
  // another program, windows mapped or raised later included; with no run,
  // above them all.
  // So a window that came up while the run was up does not show the moment
  // the run's windows go, however slow this program is then.
  void follow(xcb_window_t cover);
  // Leaves the cover where it is, and the other windows alone.
  void stop();

 private:
  void handle(const xcb_generic_event_t& event);
  void keepPlace();
  void watchChildren(bool children);

  std::unique_ptr<XcbClient> client_;
  std::function<void()> onRootResized_;
  xcb_window_t cover_ = XCB_NONE;
};

}  // namespace platform
