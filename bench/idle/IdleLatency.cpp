// SPDX-License-Identifier: GPL-3.0-or-later
// bench-idle-latency TIMEOUT_MS: with glimmerby-idle watching this display
// and input given just before, reports how long after the idle time-out the
// blank screen is painted. The time-out's moment comes from the X server's
// own idle counter; then one pixel is read back until it shows a colour of
// the blank screen. Prints latency_ms.
#include <QCoreApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "bench/saver/ScreenPixel.h"
#include "platform/desktop/IdleSource.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kPixelPollInterval = std::chrono::microseconds(200);
constexpr auto kGiveUpAfter = std::chrono::seconds(10);

int fail(const char* message) {
  std::fprintf(stderr, "bench-idle-latency: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc != 2 || std::atoi(argv[1]) <= 0) return fail("usage: bench-idle-latency TIMEOUT_MS");
  const std::chrono::milliseconds timeout(std::atoi(argv[1]));
  QString error;
  const std::unique_ptr<platform::IdleSource> idle = platform::makeX11IdleSource(&error);
  if (!idle) return fail(qPrintable(error));
  const Clock::time_point due = Clock::now() + timeout - std::chrono::milliseconds(idle->idleMs());

  int screenNumber = 0;
  xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection)) return fail("cannot connect to the X server in DISPLAY");
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const Display display{connection, screens.data->root, screens.data->width_in_pixels / 4,
                        screens.data->height_in_pixels / 4};
  while (Clock::now() < due + kGiveUpAfter) {
    const std::optional<std::uint32_t> pixel = readPixel(display);
    if (!pixel) return fail("cannot read the root window");
    if (isBlankColour(*pixel)) {
      std::printf("latency_ms=%.1f\n", std::chrono::duration<double, std::milli>(Clock::now() - due).count());
      xcb_disconnect(connection);
      return 0;
    }
    std::this_thread::sleep_for(kPixelPollInterval);
  }
  return fail("no blank screen came");
}
