// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Twips (1/1440 inch) and the screen measured in them. Positions are kept in
// twips and converted to pixels only when a control is placed.
#include <QRect>

namespace platform {

// Logical dots per inch of the primary screen (96 on a standard screen).
int logicalDpiX();
int logicalDpiY();

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

// The screen of the classic system is the primary monitor: its size in
// twips, and the whole of it with its place on the desktop.
int screenWidthTwips();
int screenHeightTwips();
QRect screenTwips();
// The whole desktop, every monitor, in twips.
QRect desktopTwips();

}  // namespace platform
