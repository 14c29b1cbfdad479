// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The order the running saver's windows keep on the desktop, worked out on a
// list of the desktop's top-level windows. Kept apart from the X calls so
// that the rules can be checked on their own.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/desktop/WindowRole.h"

namespace platform {

// A top-level window of the desktop, as the stacking sees it.
struct StackedWindow {
  std::uint32_t id = 0;
  bool mapped = false;  // mapped, drawing and on the screen
  // The role of one of the saver's own windows; none for another program's.
  std::optional<WindowRole> role;
  // Another program's window that came up after the backdrop was last
  // brought to the front, such as the saver started underneath.
  bool cameLater = false;
};

// One restacking request: the window goes directly above or below the
// sibling, or to the top when there is no sibling.
struct Restack {
  std::uint32_t window = 0;
  std::uint32_t sibling = 0;  // 0: none
  bool above = true;

  bool operator==(const Restack&) const = default;
};

// The requests that bring the windows, listed from the bottom up, into the
// order of their roles, applied in turn; none when they are in it already.
// The backdrop goes above every other program's window that was there when
// it was brought to the front and below those that came later; the other
// roles stay above every other program's window, in role order, keeping
// their own order within a role. Unmapped windows do not count.
std::vector<Restack> restackFor(const std::vector<StackedWindow>& bottomToTop);

}  // namespace platform
