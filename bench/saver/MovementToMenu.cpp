// SPDX-License-Identifier: GPL-3.0-or-later
// bench-movement-to-menu FRAMEBUFFER SAMPLES: with a run of the saver on the
// display that DISPLAY names (messages taken, so that a movement opens the
// menu; the strip in the centre; no saver underneath) and that display's
// framebuffer file (Xvfb's -fbdir), measures how long one movement of the
// pointer (an XTEST motion, as a mouse makes) takes to show the menu painted
// in the framebuffer, as a person would see it. After each sample it presses
// the menu's Resume and waits until the strip, and with it the armed input,
// is back.
//
// Prints key=value lines: sample=<ms> for each, then min_ms, median_ms and
// max_ms.
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "bench/saver/Framebuffer.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTwipsPerPixel = 15;  // the bench's Xvfb runs at 96 dpi
constexpr int kMenuWidth = 2790, kMenuHeight = 2235;
constexpr int kResumeLeft = 120, kResumeTop = 480, kButtonWidth = 2535, kButtonHeight = 375;
constexpr std::uint32_t kGrey = 0xC0C0C0;
constexpr auto kPaintTimeout = std::chrono::seconds(5);
constexpr auto kArmTimeout = std::chrono::seconds(20);
constexpr auto kPoll = std::chrono::microseconds(250);

int px(int twips) { return static_cast<int>(std::lround(double(twips) / kTwipsPerPixel)); }

struct Menu {
  int left, top, width, height;  // pixels
};

// Centred across the screen, its centre a quarter of the way down.
Menu menuOn(const Framebuffer& screen) {
  const int leftTwips = screen.width() * kTwipsPerPixel / 2 - kMenuWidth / 2;
  const int topTwips = screen.height() * kTwipsPerPixel / 4 - kMenuHeight / 2;
  return {px(leftTwips), px(topTwips), px(kMenuWidth), px(kMenuHeight)};
}

// The menu's black border and its grey inside, where the blank screen is one
// other colour and never black.
bool menuPainted(const Framebuffer& screen, const Menu& menu) {
  const int middle = menu.top + menu.height / 2;
  return screen.at(menu.left, middle) == 0 && screen.at(menu.left + 3, middle) == kGrey &&
         screen.at(menu.left + menu.width - 4, middle) == kGrey;
}

// The strip is up: black rows across the middle of the screen, at its left,
// on the blank screen, which is never black (unlike the bare root window).
bool stripUp(const Framebuffer& screen) {
  const int middle = screen.height() / 2;
  return screen.at(2, middle) == 0 && screen.at(2, middle - 10) == 0 && screen.at(2, middle + 10) == 0 &&
         screen.at(2, middle - 40) != 0 && screen.at(2, middle + 40) != 0;
}

template <class Condition>
bool waitFor(Condition done, Clock::duration timeout) {
  const Clock::time_point deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(kPoll);
  }
  return false;
}

void fake(xcb_connection_t* connection, xcb_window_t root, std::uint8_t type, std::uint8_t detail, int x = 0,
          int y = 0) {
  xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, root, std::int16_t(x), std::int16_t(y), 0);
}

// A round trip: the server has taken every request sent before it.
void sync(xcb_connection_t* connection) {
  std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

int fail(const char* message) {
  std::fprintf(stderr, "bench-movement-to-menu: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return fail("usage: bench-movement-to-menu FRAMEBUFFER SAMPLES");
  Framebuffer screen;
  if (!screen.open(argv[1])) return fail("cannot read the framebuffer file");
  const int samples = std::max(1, std::atoi(argv[2]));
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) return fail("cannot connect to the X server in DISPLAY");
  xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&roots);
  const xcb_window_t root = roots.data->root;
  const Menu menu = menuOn(screen);

  std::vector<double> times;
  for (int sample = 0; sample < samples; ++sample) {
    if (!waitFor([&] { return stripUp(screen) && !menuPainted(screen, menu); }, kArmTimeout)) {
      return fail("the strip did not come up");
    }
    // Away from the strip and the menu, at a place the pointer is not at.
    const int x = screen.width() / 8 + 40 * (sample % 2);
    const int y = screen.height() * 7 / 8;
    const Clock::time_point start = Clock::now();
    fake(connection, root, XCB_MOTION_NOTIFY, 0, x, y);
    xcb_flush(connection);
    if (!waitFor([&] { return menuPainted(screen, menu); }, kPaintTimeout)) return fail("no menu was painted");
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    times.push_back(ms);
    std::printf("sample=%.1f\n", ms);
    std::fflush(stdout);

    fake(connection, root, XCB_MOTION_NOTIFY, 0, menu.left + px(kResumeLeft + kButtonWidth / 2),
         menu.top + px(kResumeTop + kButtonHeight / 2));
    fake(connection, root, XCB_BUTTON_PRESS, 1);
    fake(connection, root, XCB_BUTTON_RELEASE, 1);
    sync(connection);
    if (!waitFor([&] { return !menuPainted(screen, menu); }, kPaintTimeout)) return fail("Resume did not resume");
  }
  std::sort(times.begin(), times.end());
  std::printf("min_ms=%.1f\nmedian_ms=%.1f\nmax_ms=%.1f\n", times.front(), times[times.size() / 2], times.back());
  xcb_disconnect(connection);
  return 0;
}
