// SPDX-License-Identifier: GPL-3.0-or-later
// bench-busy-server: keeps the X server in DISPLAY busy, as a heavy saver
// does on a slower machine: copies the whole screen into a pixmap again and
// again, twenty copies between two round trips, until it is ended.
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

int main() {
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(connection)) {
    std::fprintf(stderr, "bench-busy-server: cannot connect to the X server in DISPLAY\n");
    return 1;
  }
  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  const xcb_pixmap_t pixmap = xcb_generate_id(connection);
  xcb_create_pixmap(connection, screen->root_depth, pixmap, screen->root, screen->width_in_pixels,
                    screen->height_in_pixels);
  const xcb_gcontext_t gc = xcb_generate_id(connection);
  const std::uint32_t includeInferiors = XCB_SUBWINDOW_MODE_INCLUDE_INFERIORS;
  xcb_create_gc(connection, gc, pixmap, XCB_GC_SUBWINDOW_MODE, &includeInferiors);
  for (;;) {
    for (int i = 0; i < 20; ++i) {
      xcb_copy_area(connection, screen->root, pixmap, gc, 0, 0, 0, 0, screen->width_in_pixels,
                    screen->height_in_pixels);
    }
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), &error));
    if (error || xcb_connection_has_error(connection)) return 1;
  }
}
