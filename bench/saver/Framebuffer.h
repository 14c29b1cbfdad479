// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The framebuffer file of an Xvfb server (-fbdir), mapped: an XWD header,
// then 32-bit 0x00RRGGBB pixels that the server keeps up to date in place,
// so reading it shows the screen as a person sees it, without asking the
// server anything.
#include <cstddef>
#include <cstdint>

class Framebuffer {
 public:
  bool open(const char* path);

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint32_t at(int x, int y) const;
  // The bytes of rows top to top + count - 1, as they are now.
  const unsigned char* rows(int top) const { return bytes_ + pixels_ + std::size_t(bytesPerLine_) * top; }
  std::size_t rowBytes() const { return bytesPerLine_; }

 private:
  const unsigned char* bytes_ = nullptr;
  std::size_t size_ = 0;
  int width_ = 0, height_ = 0;
  std::uint32_t bytesPerLine_ = 0;
  std::size_t pixels_ = 0;
};
