// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What any mouse or keyboard activity does while the saver runs.
namespace glim {

// Mouse movement over the blank screen, clicks on it or on the strip.
void HandleInterrupt();
// A key on the blank screen or the strip.
void HandleKeyInterrupt();

}  // namespace glim
