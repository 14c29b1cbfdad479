// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title strip that a window without a window manager's frame draws for
// itself: its caption on the classic active caption's colours, no buttons.
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

namespace platform {

// The strip's height in pixels for captions in this font.
int titleStripHeight(const QFont& font);
void paintTitleStrip(QPainter& painter, const QRect& strip, const QString& caption);

}  // namespace platform
