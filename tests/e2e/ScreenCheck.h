// SPDX-License-Identifier: GPL-3.0-or-later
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

// How many pixels of the area have exactly this colour.
int pixelsOf(const QImage& screen, const QRect& area, QRgb colour);

// How many pixels of the area are not black.
int litPixels(const QImage& screen, const QRect& area);

// The columns of the area in which several pixels are not black: text stands
// there, where the specks of a star field never pile up.
int textColumns(const QImage& screen, const QRect& area);

// The pixels outside the band that are not black: the specks of a star
// field, where a blank screen has none (it is never black).
int specksOutside(const QImage& screen, const Band& band);

// Of the pixels of the area that were not black before, the share that shows
// the same colour now: how much of a window still shows through.
double shownThrough(const QImage& before, const QImage& now, const QRect& area);

// The rows of the strip in the centre of a screen of this height.
Band centreStrip(int screenHeight);

// Text on the black strip across the area.
bool stripText(const QImage& screen, const QRect& area);

// The specks of a star field on its black ground, outside the strip's rows.
bool starsAround(const QImage& screen, const Band& strip);

// The strip's text in the centre of the screen over the stars of the sample
// saver.
bool stripOverStars(const QImage& screen);

// A window of the run in the classic grey, with dark text, drawn in the area.
bool greyWindowPainted(const QImage& screen, const QRect& area);

// The screen cover's password box in the middle of the monitor has its white
// entry open for typing, not shut (grey) for a wait after a wrong password.
bool coverPasswordEntryOpen(const QImage& screen, const QRect& monitor);

// The dark blue title strip with its white caption along the top of the area.
bool titleStripPainted(const QImage& screen, const QRect& area);

// An ordinary window drawn where it stands: mostly its light face, with dark
// text on it, and not the black of an empty screen behind.
testing::AssertionResult drawnWithText(const QImage& screen, const QRect& window);

}  // namespace e2e
