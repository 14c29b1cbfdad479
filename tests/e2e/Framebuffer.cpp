// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/Framebuffer.h"

#include <QFile>
#include <QtEndian>
#include <array>

namespace e2e {

namespace {

// The fields of an XWD header, in file order: 25 big-endian 32-bit words,
// followed by the window name and the colour map.
enum XwdField {
  kHeaderSize, kFileVersion, kPixmapFormat, kPixmapDepth, kPixmapWidth, kPixmapHeight, kXOffset,
  kByteOrder, kBitmapUnit, kBitmapBitOrder, kBitmapPad, kBitsPerPixel, kBytesPerLine, kVisualClass,
  kRedMask, kGreenMask, kBlueMask, kBitsPerRgb, kColormapEntries, kNColors, kFieldCount = 25
};
constexpr quint32 kXwdVersion = 7;
constexpr quint32 kZPixmap = 2;
constexpr quint32 kLsbFirst = 0;
constexpr int kColourEntrySize = 12;

QString& inUse() {
  static QString path;
  return path;
}

bool isPlainTrueColour(const std::array<quint32, kFieldCount>& h) {
  return h[kFileVersion] == kXwdVersion && h[kPixmapFormat] == kZPixmap && h[kBitsPerPixel] == 32 &&
         h[kByteOrder] == kLsbFirst && h[kRedMask] == 0xFF0000 && h[kGreenMask] == 0xFF00 &&
         h[kBlueMask] == 0xFF && h[kPixmapWidth] > 0 && h[kPixmapHeight] > 0 &&
         h[kBytesPerLine] >= 4 * h[kPixmapWidth];
}

}  // namespace

QImage readXwd(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  if (bytes.size() < kFieldCount * 4) return {};
  std::array<quint32, kFieldCount> header{};
  for (int i = 0; i < kFieldCount; ++i) header[i] = qFromBigEndian<quint32>(bytes.constData() + 4 * i);
  if (!isPlainTrueColour(header)) return {};
  const qint64 pixels = qint64(header[kHeaderSize]) + qint64(header[kNColors]) * kColourEntrySize;
  const qint64 size = qint64(header[kBytesPerLine]) * header[kPixmapHeight];
  if (pixels + size > bytes.size()) return {};
  // Little-endian 0x00RRGGBB words are QImage's RGB32 as they stand.
  const QImage view(reinterpret_cast<const uchar*>(bytes.constData() + pixels), int(header[kPixmapWidth]),
                    int(header[kPixmapHeight]), int(header[kBytesPerLine]), QImage::Format_RGB32);
  return view.copy();
}

void useFramebuffer(const QString& path) { inUse() = path; }

QString framebufferFile() { return inUse(); }

}  // namespace e2e
