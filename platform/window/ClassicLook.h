// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The windows' look as their designs have it, whatever the desktop's theme:
// black text on light grey faces, white text boxes, navy selections, in the
// style the window sizes were made for. A dark theme (a dark palette from
// GTK or qt6ct) would otherwise put light text on the designs' grey panels.
#include <QFont>
#include <QPalette>

namespace platform {

// The classic system colours: faces light grey (192, 192, 192), text black,
// text boxes white, selections navy with white text, bevels white, grey and
// black; disabled text grey.
QPalette classicPalette();

// The font of a message box and of a menu: the dialogs' own.
QFont dialogFont();

// Gives the application the classic palette and the style the windows were
// laid out in (Fusion, with no icons on a box's buttons), over whatever the
// platform theme chose. Called once,
// after the application object is made.
void useClassicLook();

}  // namespace platform
