// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "platform/Services.h"

namespace platform {

namespace {

constexpr double kTwipsPerInch = 1440.0;
// Without a screen (no GUI application yet) the standard screen's density.
constexpr int kStandardDpi = 96;

QScreen* primaryScreen() { return QGuiApplication::primaryScreen(); }

int toPixels(int twips, int dpi) { return static_cast<int>(std::lround(twips * dpi / kTwipsPerInch)); }

int toTwips(int pixels, int dpi) { return static_cast<int>(std::lround(pixels * kTwipsPerInch / dpi)); }

QRect inTwips(const QRect& pixels) {
  return {pixelsToTwipsX(pixels.x()), pixelsToTwipsY(pixels.y()), pixelsToTwipsX(pixels.width()),
          pixelsToTwipsY(pixels.height())};
}

}  // namespace

int logicalDpiX() {
  QScreen* screen = primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchX())) : kStandardDpi;
}

int logicalDpiY() {
  QScreen* screen = primaryScreen();
  return screen ? static_cast<int>(std::lround(screen->logicalDotsPerInchY())) : kStandardDpi;
}

int twipsToPixelsX(int twips) { return toPixels(twips, logicalDpiX()); }
int twipsToPixelsY(int twips) { return toPixels(twips, logicalDpiY()); }
int pixelsToTwipsX(int pixels) { return toTwips(pixels, logicalDpiX()); }
int pixelsToTwipsY(int pixels) { return toTwips(pixels, logicalDpiY()); }

int screenWidthTwips() { return screenTwips().width(); }
int screenHeightTwips() { return screenTwips().height(); }
QRect screenTwips() { return inTwips(services().monitors->primary()); }
QRect desktopTwips() { return inTwips(services().monitors->desktop()); }

}  // namespace platform
