// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A hostile window of another program on the display that DISPLAY names: an
// override-redirect window, which no window manager stacks, that raises
// itself above every other window several times a second, for as long as the
// object lives.
#include <QColor>
#include <QImage>
#include <QRect>
#include <atomic>
#include <cstdint>
#include <thread>

struct xcb_connection_t;

namespace e2e {

inline const QColor kRaiserColour = QColor(37, 201, 83);

class Raiser {
 public:
  Raiser() = default;
  Raiser(const Raiser&) = delete;
  Raiser& operator=(const Raiser&) = delete;
  ~Raiser();

  // Maps the window at place, filled with kRaiserColour by the X server, and
  // raises it perSecond times a second from then on; false when it could not.
  bool start(const QRect& place, int perSecond);
  // How many times it raised itself so far.
  int raises() const { return raises_; }

 private:
  void raiseUntilStopped(int perSecond);

  xcb_connection_t* connection_ = nullptr;
  std::uint32_t window_ = 0;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::atomic<int> raises_{0};
};

// How many pixels of the screen show the raiser's colour.
int raiserPixels(const QImage& screen);

}  // namespace e2e
