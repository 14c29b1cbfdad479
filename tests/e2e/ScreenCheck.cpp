// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/ScreenCheck.h"

#include "tests/e2e/SaverWindows.h"

#include <array>

namespace e2e {

namespace {

// The strip's 600 twips at 15 twips a pixel.
constexpr int kStripHeightPx = 40;
// Glyphs never cover more than this share of a text row.
constexpr double kBlackRowShare = 0.3;
constexpr int kGridSteps = 6;
// Keeps the samples clear of the strip's anti-aliased edges.
constexpr int kBandMargin = 3;

constexpr std::array<QRgb, 14> kBlankColours = {
    qRgb(0, 0, 128),     qRgb(0, 128, 0),   qRgb(0, 128, 128), qRgb(128, 0, 0),   qRgb(128, 0, 128),
    qRgb(128, 128, 0),   qRgb(192, 192, 192), qRgb(128, 128, 128), qRgb(0, 0, 255), qRgb(0, 255, 0),
    qRgb(0, 255, 255),   qRgb(255, 0, 0),   qRgb(255, 0, 255), qRgb(255, 255, 0),
};

bool isBlack(QRgb pixel) { return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0; }

bool isMostlyBlack(const QImage& screen, int y) {
  int black = 0;
  for (int x = 0; x < screen.width(); ++x) black += isBlack(screen.pixel(x, y)) ? 1 : 0;
  return black > kBlackRowShare * screen.width();
}

bool nearBand(int y, const Band& band) { return y >= band.top - kBandMargin && y < band.bottom() + kBandMargin; }

// Pixels of text in one column of a strip: more than a star's speck can make.
constexpr int kTextColumnPixels = 6;
constexpr QRgb kClassicGrey = qRgb(192, 192, 192);
constexpr QRgb kTitleBlue = qRgb(0, 0, 128);

bool isDark(QRgb pixel) { return qGray(pixel) < 64; }

}  // namespace

QList<Band> blackBands(const QImage& screen) {
  QList<Band> bands;
  for (int y = 0; y < screen.height(); ++y) {
    if (!isMostlyBlack(screen, y)) continue;
    if (!bands.isEmpty() && bands.last().bottom() == y) {
      ++bands.last().height;
    } else {
      bands.append(Band{y, 1});
    }
  }
  return bands;
}

int textPixels(const QImage& screen, const Band& band) {
  int count = 0;
  for (int y = band.top; y < band.bottom(); ++y)
    for (int x = 0; x < screen.width(); ++x) count += isBlack(screen.pixel(x, y)) ? 0 : 1;
  return count;
}

std::optional<QRgb> colourAround(const QImage& screen, const Band& band) {
  std::optional<QRgb> shared;
  for (int i = 0; i <= kGridSteps; ++i) {
    const int y = (screen.height() - 1) * i / kGridSteps;
    if (nearBand(y, band)) continue;
    for (int j = 0; j <= kGridSteps; ++j) {
      const QRgb pixel = screen.pixel((screen.width() - 1) * j / kGridSteps, y) & RGB_MASK;
      if (shared && *shared != pixel) return std::nullopt;
      shared = pixel;
    }
  }
  return shared;
}

std::optional<Band> stripWithText(const QImage& screen, int minTextPixels) {
  for (const Band& band : blackBands(screen)) {
    if (band.height >= kStripHeightPx - 1 && textPixels(screen, band) > minTextPixels) return band;
  }
  return std::nullopt;
}

bool isBlankScreenColour(QRgb colour) {
  for (QRgb candidate : kBlankColours)
    if ((candidate & RGB_MASK) == (colour & RGB_MASK)) return true;
  return false;
}

int pixelsOf(const QImage& screen, const QRect& area, QRgb colour) {
  const QRect inside = area.intersected(screen.rect());
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) count += (screen.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK);
  return count;
}

int litPixels(const QImage& screen, const QRect& area) {
  const QRect inside = area.intersected(screen.rect());
  int count = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) count += isBlack(screen.pixel(x, y)) ? 0 : 1;
  return count;
}

int textColumns(const QImage& screen, const QRect& area) {
  const QRect inside = area.intersected(screen.rect());
  int columns = 0;
  for (int x = inside.left(); x <= inside.right(); ++x) {
    int lit = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) lit += isBlack(screen.pixel(x, y)) ? 0 : 1;
    columns += lit >= kTextColumnPixels ? 1 : 0;
  }
  return columns;
}

int specksOutside(const QImage& screen, const Band& band) {
  int count = 0;
  for (int y = 0; y < screen.height(); ++y) {
    if (nearBand(y, band)) continue;
    for (int x = 0; x < screen.width(); ++x) count += isBlack(screen.pixel(x, y)) ? 0 : 1;
  }
  return count;
}

double shownThrough(const QImage& before, const QImage& now, const QRect& area) {
  const QRect inside = area.intersected(before.rect()).intersected(now.rect());
  int drawn = 0, same = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y) {
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QRgb was = before.pixel(x, y) & RGB_MASK;
      if (isBlack(was)) continue;
      ++drawn;
      same += (now.pixel(x, y) & RGB_MASK) == was ? 1 : 0;
    }
  }
  return drawn == 0 ? 0.0 : double(same) / drawn;
}

Band centreStrip(int screenHeight) {
  constexpr int kStripHeightPx = 600 / kTwipsPerPixel;
  return Band{screenHeight / 2 - kStripHeightPx / 2, kStripHeightPx};
}

bool stripText(const QImage& screen, const QRect& area) {
  return litPixels(screen, area) < area.width() * area.height() / 2 && textColumns(screen, area) >= 20;
}

bool starsAround(const QImage& screen, const Band& strip) {
  const int specks = specksOutside(screen, strip);
  return specks >= 15 && specks < screen.width() * screen.height() / 10;
}

bool stripOverStars(const QImage& screen) {
  const Band strip = centreStrip(screen.height());
  return stripText(screen, QRect(0, strip.top, screen.width(), strip.height)) && starsAround(screen, strip);
}

bool coverPasswordEntryOpen(const QImage& screen, const QRect& monitor) {
  QRect box(0, 0, 420, 240);
  box.moveCenter(monitor.center());
  // The entry is a white row across the box, some 380 by 20 pixels.
  return pixelsOf(screen, box, qRgb(255, 255, 255)) > 2000;
}

bool greyWindowPainted(const QImage& screen, const QRect& area) {
  const QRect inside = area.intersected(screen.rect());
  if (inside.isEmpty()) return false;
  int dark = 0;
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) dark += isDark(screen.pixel(x, y)) ? 1 : 0;
  const int all = inside.width() * inside.height();
  return pixelsOf(screen, inside, kClassicGrey) > all / 4 && dark > all / 100;
}

bool titleStripPainted(const QImage& screen, const QRect& area) {
  const QRect strip(area.left() + 2, area.top() + 2, area.width() - 4, 12);
  const int all = strip.width() * strip.height();
  int light = 0;
  for (int y = strip.top(); y <= strip.bottom(); ++y)
    for (int x = strip.left(); x <= strip.right(); ++x) light += qGray(screen.pixel(x, y)) > 200 ? 1 : 0;
  return pixelsOf(screen, strip, kTitleBlue) > all / 2 && light > 10;
}

testing::AssertionResult drawnWithText(const QImage& screen, const QRect& window) {
  int light = 0;
  int dark = 0;
  for (int y = window.top(); y <= window.bottom(); ++y) {
    for (int x = window.left(); x <= window.right(); ++x) {
      const int grey = qGray(screen.pixel(x, y));
      light += grey > 160 ? 1 : 0;
      dark += grey < 80 ? 1 : 0;
    }
  }
  const int area = window.width() * window.height();
  if (light < area * 8 / 10) return testing::AssertionFailure() << light << " of " << area << " pixels light";
  if (dark < 200) return testing::AssertionFailure() << "only " << dark << " dark pixels: no text";
  return testing::AssertionSuccess();
}

}  // namespace e2e
