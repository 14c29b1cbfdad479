#pragma once
// Reads a screenshot of the running saver: the black strip and its text, and
// the colour of the blank screen around it.
#include <QImage>
#include <QList>
#include <QRect>
#include <gtest/gtest.h>
#include <optional>

namespace e2e {

// A run of screen rows.
struct Band {
  int top = 0;
  int height = 0;
  int bottom() const { return top + height; }
};

// The runs of rows that are mostly black. The blank screen is never black, so
// each run is a strip laid over it.
QList<Band> blackBands(const QImage& screen);

// How many pixels inside the band are not black: the strip's text.
int textPixels(const QImage& screen, const Band& band);

// The colour of a grid of pixels outside the band when they all share it.
std::optional<QRgb> colourAround(const QImage& screen, const Band& band);

// The strip once its text has scrolled in: a run of black rows as high as
// the strip, with more than minTextPixels of text in it.
std::optional<Band> stripWithText(const QImage& screen, int minTextPixels);

// True for the blank screen's colours, palette entries 1 to 14.
bool isBlankScreenColour(QRgb colour);

// An ordinary window drawn where it stands: mostly its light face, with dark
// text on it, and not the black of an empty screen behind.
testing::AssertionResult drawnWithText(const QImage& screen, const QRect& window);

}  // namespace e2e
