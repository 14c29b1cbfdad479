#pragma once
// Twips (1/1440 inch) and the screen measured in them. Positions are kept in
// twips and converted to pixels only when a control is placed.
namespace platform {

// Logical dots per inch of the primary screen (96 on a standard screen).
int logicalDpiX();
int logicalDpiY();

int twipsToPixelsX(int twips);
int twipsToPixelsY(int twips);
int pixelsToTwipsX(int pixels);
int pixelsToTwipsY(int pixels);

// The primary screen's size in twips.
int screenWidthTwips();
int screenHeightTwips();

}  // namespace platform
