// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One pixel of the screen read back from the X server, as an onlooker sees
// it, and whether it shows one of the blank screen's colours.
#include <xcb/xcb.h>

#include <cstdint>
#include <optional>

struct Display {
  xcb_connection_t* connection;
  xcb_window_t root;
  int x;
  int y;
};

// The pixel as 0xRRGGBB; the screen is 24 bits deep, stored as 32-bit BGRX.
std::optional<std::uint32_t> readPixel(const Display& display);

// Palette entries 1 to 14.
bool isBlankColour(std::uint32_t rgb);
