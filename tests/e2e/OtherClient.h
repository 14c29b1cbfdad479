// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Another program on the display that DISPLAY names when it is made: an X
// client of its own, which tries to take the keyboard or the pointer as a
// program may, and holds what it gets until it lets go or goes.
#include <cstdint>

struct xcb_connection_t;

namespace e2e {

class OtherClient {
 public:
  OtherClient();
  OtherClient(const OtherClient&) = delete;
  OtherClient& operator=(const OtherClient&) = delete;
  ~OtherClient();

  bool connected() const;
  // Active grabs on the root window; true when the X server grants them.
  bool grabKeyboard();
  bool grabPointer();
  void letGo();
  // Suspends the X server's screen saver as games and players do
  // (XScreenSaverSuspend), or ends the suspension.
  void suspendScreenSaver(bool suspend);

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
};

}  // namespace e2e
