// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/saver/ScreenPixel.h"

#include <array>
#include <cstdlib>
#include <memory>

namespace {

// Palette entries 1 to 14, 0xRRGGBB.
constexpr std::array<std::uint32_t, 14> kBlankColours = {
    0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0xC0C0C0,
    0x808080, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00,
};

}  // namespace

std::optional<std::uint32_t> readPixel(const Display& display) {
  const xcb_get_image_cookie_t cookie = xcb_get_image(display.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, display.root,
                                                      display.x, display.y, 1, 1, ~0u);
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(display.connection, cookie, nullptr), &std::free);
  if (!reply || xcb_get_image_data_length(reply.get()) < 3) return std::nullopt;
  const std::uint8_t* bgr = xcb_get_image_data(reply.get());
  return (std::uint32_t(bgr[2]) << 16) | (std::uint32_t(bgr[1]) << 8) | bgr[0];
}

bool isBlankColour(std::uint32_t rgb) {
  for (std::uint32_t colour : kBlankColours)
    if (colour == rgb) return true;
  return false;
}
