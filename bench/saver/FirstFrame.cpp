// SPDX-License-Identifier: GPL-3.0-or-later
// bench-first-frame PROGRAM [ARG...]: starts the program and reports how soon
// its first window reached the screen, watching the root window as an
// onlooker would: the first MapNotify under the root, then one pixel read
// back until it is no longer the colour it had before the start.
//
// Prints key=value lines: map_ms, first_change_ms, colour (R,G,B of that
// first change), blank_ms (first time the pixel is a blank-screen colour) and
// pid. The program is left running for the measurements that follow.
#include <poll.h>
#include <spawn.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "bench/saver/ScreenPixel.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kTimeout = std::chrono::seconds(10);
constexpr auto kPixelPollInterval = std::chrono::microseconds(500);

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

bool watchRootChildren(const Display& display) {
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  const xcb_void_cookie_t cookie =
      xcb_change_window_attributes_checked(display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
  std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
      xcb_request_check(display.connection, cookie), &std::free);
  return !error;
}

bool waitForMap(const Display& display, Clock::time_point deadline) {
  pollfd descriptor{xcb_get_file_descriptor(display.connection), POLLIN, 0};
  while (Clock::now() < deadline) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
      std::free(event);
      if (mapped) return true;
    }
    if (xcb_connection_has_error(display.connection)) return false;
    poll(&descriptor, 1, 5);
  }
  return false;
}

std::optional<std::uint32_t> waitForPixel(const Display& display, Clock::time_point deadline,
                                          bool (*wanted)(std::uint32_t, std::uint32_t), std::uint32_t reference) {
  while (Clock::now() < deadline) {
    const std::optional<std::uint32_t> pixel = readPixel(display);
    if (!pixel) return std::nullopt;
    if (wanted(*pixel, reference)) return pixel;
    std::this_thread::sleep_for(kPixelPollInterval);
  }
  return std::nullopt;
}

bool differs(std::uint32_t pixel, std::uint32_t reference) { return pixel != reference; }
bool blank(std::uint32_t pixel, std::uint32_t) { return isBlankColour(pixel); }

int fail(const char* message) {
  std::fprintf(stderr, "bench-first-frame: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return fail("usage: bench-first-frame PROGRAM [ARG...]");
  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) return fail("cannot connect to the X server in DISPLAY");
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;
  // A quarter into the screen: clear of the strip in every position.
  const Display display{connection, screen->root, screen->width_in_pixels / 4, screen->height_in_pixels / 4};
  if (!watchRootChildren(display)) return fail("cannot watch the root window");
  const std::optional<std::uint32_t> before = readPixel(display);
  if (!before) return fail("cannot read the root window");

  const Clock::time_point start = Clock::now();
  pid_t pid = -1;
  // The program's output goes to standard error, so that whoever reads these
  // lines sees their end when this helper ends, not when the program does.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  const int spawned = posix_spawn(&pid, argv[1], &actions, nullptr, argv + 1, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return fail("cannot start the program");
  std::printf("pid=%d\n", pid);
  std::fflush(stdout);
  const Clock::time_point deadline = start + kTimeout;
  if (!waitForMap(display, deadline)) return fail("no window was mapped");
  std::printf("map_ms=%.1f\n", millisecondsSince(start));
  const std::optional<std::uint32_t> changed = waitForPixel(display, deadline, differs, *before);
  if (!changed) return fail("the screen did not change");
  std::printf("first_change_ms=%.1f\ncolour=%u,%u,%u\n", millisecondsSince(start), *changed >> 16,
              (*changed >> 8) & 0xff, *changed & 0xff);
  if (!isBlankColour(*changed) && !waitForPixel(display, deadline, blank, 0)) return fail("no blank-screen colour");
  std::printf("blank_ms=%.1f\n", millisecondsSince(start));
  xcb_disconnect(connection);
  return 0;
}
