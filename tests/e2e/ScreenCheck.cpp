#include "tests/e2e/ScreenCheck.h"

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
