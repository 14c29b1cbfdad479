// SPDX-License-Identifier: GPL-3.0-or-later
// The order the running saver's windows keep among the desktop's windows,
// worked out on lists of windows from the bottom up.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/desktop/StackOrder.h"

namespace {

using platform::Restack;
using platform::StackedWindow;
using platform::WindowRole;

StackedWindow ours(std::uint32_t id, WindowRole role) { return {id, true, role, false}; }
StackedWindow earlier(std::uint32_t id) { return {id, true, std::nullopt, false}; }
StackedWindow later(std::uint32_t id) { return {id, true, std::nullopt, true}; }
StackedWindow unmapped(std::uint32_t id) { return {id, false, std::nullopt, true}; }

// The ids from the bottom up once the requests are carried out, as the X
// server carries them out.
std::vector<std::uint32_t> restacked(const std::vector<StackedWindow>& windows, const std::vector<Restack>& requests) {
  std::vector<std::uint32_t> ids;
  for (const StackedWindow& window : windows) ids.push_back(window.id);
  for (const Restack& request : requests) {
    ids.erase(std::find(ids.begin(), ids.end(), request.window));
    auto at = request.sibling == 0 ? ids.end() : std::find(ids.begin(), ids.end(), request.sibling);
    if (request.sibling != 0 && request.above) ++at;
    ids.insert(at, request.window);
  }
  return ids;
}

TEST(StackOrderTest, WindowsInTheirPlacesNeedNoRestacking) {
  const std::vector<std::vector<StackedWindow>> cases = {
      {earlier(1), earlier(2), ours(10, WindowRole::Backdrop), later(3), unmapped(4), ours(11, WindowRole::Strip),
       ours(12, WindowRole::Dialog), ours(13, WindowRole::MessageBox), unmapped(5)},
      // Nothing was there before the blank screen.
      {ours(10, WindowRole::Backdrop), later(3), ours(11, WindowRole::Strip)},
      {unmapped(1), ours(10, WindowRole::Backdrop), unmapped(2), ours(11, WindowRole::Strip), unmapped(3)},
  };
  for (const auto& windows : cases) EXPECT_TRUE(platform::restackFor(windows).empty()) << &windows - cases.data();
}

TEST(StackOrderTest, EachRuleBringsTheWindowsBackIntoPlace) {
  constexpr std::uint32_t panel = 1, desk = 2, saver = 3, blank = 10, strip = 11, menu = 12, box = 13, notice = 14;
  const struct {
    const char* what;
    std::vector<StackedWindow> windows;
    std::vector<std::uint32_t> order;
  } cases[] = {
      {"the saver underneath came up over the strip",
       {earlier(panel), ours(blank, WindowRole::Backdrop), ours(strip, WindowRole::Strip), later(saver)},
       {panel, blank, saver, strip}},
      {"the panel was raised over the blank screen",
       {earlier(desk), ours(blank, WindowRole::Backdrop), earlier(panel), ours(strip, WindowRole::Strip)},
       {desk, panel, blank, strip}},
      {"the window manager put the saver underneath below the blank screen",
       {earlier(panel), later(saver), ours(blank, WindowRole::Backdrop), ours(strip, WindowRole::Strip)},
       {panel, blank, saver, strip}},
      {"the saver underneath below every other window",
       {later(saver), earlier(panel), ours(blank, WindowRole::Backdrop), ours(menu, WindowRole::Dialog)},
       {panel, blank, saver, menu}},
      {"an earlier window raised over the saver underneath goes below it and the blank screen",
       {earlier(desk), later(saver), ours(blank, WindowRole::Backdrop), earlier(panel), ours(strip, WindowRole::Strip)},
       {desk, panel, blank, saver, strip}},
      {"another program's window came up over the saver underneath: both keep their order below it",
       {earlier(desk), ours(blank, WindowRole::Backdrop), later(saver), earlier(panel), earlier(4),
        ours(strip, WindowRole::Strip)},
       {desk, panel, 4, blank, saver, strip}},
      {"the saver underneath came up below the blank screen with nothing before it",
       {later(saver), ours(blank, WindowRole::Backdrop), ours(strip, WindowRole::Strip)},
       {blank, saver, strip}},
      {"the roles out of order among themselves",
       {ours(box, WindowRole::MessageBox), ours(notice, WindowRole::Notice), ours(menu, WindowRole::Dialog),
        ours(blank, WindowRole::Backdrop), later(saver)},
       {blank, saver, menu, notice, box}},
      {"the blank screen brought to the front over everything",
       {ours(menu, WindowRole::Dialog), earlier(panel), earlier(desk), ours(blank, WindowRole::Backdrop)},
       {panel, desk, blank, menu}},
  };
  for (const auto& c : cases) {
    const std::vector<Restack> requests = platform::restackFor(c.windows);
    EXPECT_FALSE(requests.empty()) << c.what;
    EXPECT_EQ(restacked(c.windows, requests), c.order) << c.what;
  }
}

TEST(StackOrderTest, TwoWindowsOfOneRoleKeepTheirOwnOrder) {
  const std::vector<StackedWindow> windows = {ours(12, WindowRole::Dialog), later(3), ours(13, WindowRole::Dialog)};
  EXPECT_EQ(restacked(windows, platform::restackFor(windows)), (std::vector<std::uint32_t>{3, 12, 13}));
}

}  // namespace
