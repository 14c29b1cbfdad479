// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/saver/Framebuffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

// Maps the whole file read-only and decodes the header's big-endian 32-bit fields into the size,
// the row stride and the pixel offset. at() and rows() compute addresses from these, so use them
// only after open() has returned true.
bool Framebuffer::open(const char* path) {
  const int fd = ::open(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat info {};
  ::fstat(fd, &info);
  size_ = static_cast<std::size_t>(info.st_size);
  void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
  ::close(fd);
  if (mapped == MAP_FAILED) return false;
  bytes_ = static_cast<const unsigned char*>(mapped);
  const auto field = [this](int index) {
    const unsigned char* p = bytes_ + 4 * index;
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
  };
  width_ = int(field(4));
  height_ = int(field(5));
  bytesPerLine_ = field(12);
  // A colour table of 12-byte entries follows the header: 160 header bytes and 256 entries give
  // 3232.
  pixels_ = field(0) + field(19) * 12;
  return width_ > 0 && height_ > 0 && pixels_ + std::size_t(bytesPerLine_) * height_ <= size_;
}

std::uint32_t Framebuffer::at(int x, int y) const {
  const unsigned char* p = rows(y) + 4 * std::size_t(x);
  // Blue comes first in memory: FF 80 00 reads as 0x0080FF.
  return (std::uint32_t(p[2]) << 16 | std::uint32_t(p[1]) << 8 | p[0]) & 0xFFFFFF;
}
