// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/Raiser.h"

#include <xcb/xcb.h>

#include <QImage>
#include <chrono>

#include "tests/e2e/ScreenCheck.h"

namespace e2e {

// A window on its own X connection is put back on top by a background thread, while the caller's
// thread grabs screens and counts its colour. The destructor stops and joins that thread before
// disconnecting, because the loop uses the connection until it ends.
Raiser::~Raiser() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  if (connection_) xcb_disconnect(connection_);
}

bool Raiser::start(const QRect& place, int perSecond) {
  int screenNumber = 0;
  connection_ = xcb_connect(nullptr, &screenNumber);
  if (xcb_connection_has_error(connection_)) return false;
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
  for (int i = 0; i < screenNumber; ++i) xcb_screen_next(&screens);
  const xcb_screen_t* screen = screens.data;
  window_ = xcb_generate_id(connection_);
  // Values follow the order of their mask bits, back pixel before override-redirect; masking drops
  // QRgb's alpha byte, so 0xff25c953 becomes 0x25c953.
  const std::uint32_t values[] = {kRaiserColour.rgb() & 0xffffff, 1};
  xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, static_cast<std::int16_t>(place.x()),
                    static_cast<std::int16_t>(place.y()), static_cast<std::uint16_t>(place.width()),
                    static_cast<std::uint16_t>(place.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, values);
  xcb_map_window(connection_, window_);
  xcb_flush(connection_);
  thread_ = std::thread([this, perSecond] { raiseUntilStopped(perSecond); });
  return true;
}

void Raiser::raiseUntilStopped(int perSecond) {
  // perSecond must be 1 to 1000: 20 gives 50 ms, zero would divide by zero, and above 1000 the
  // step truncates to no sleep.
  const auto step = std::chrono::milliseconds(1000 / perSecond);
  const std::uint32_t above = XCB_STACK_MODE_ABOVE;
  while (!stop_) {
    xcb_configure_window(connection_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(connection_);
    // Counts requests sent, without waiting for the server to carry them out.
    ++raises_;
    std::this_thread::sleep_for(step);
  }
}

int raiserPixels(const QImage& screen) { return pixelsOf(screen, screen.rect(), kRaiserColour.rgb()); }

}  // namespace e2e
