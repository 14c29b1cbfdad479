// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/TitleStrip.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>

namespace platform {

namespace {

const QColor kTitleBack(0, 0, 128);
const QColor kTitleText(255, 255, 255);
constexpr int kPaddingPx = 6;

}  // namespace

int titleStripHeight(const QFont& font) { return QFontMetrics(font).height() + kPaddingPx; }

void paintTitleStrip(QPainter& painter, const QRect& strip, const QString& caption) {
  painter.fillRect(strip, kTitleBack);
  painter.setPen(kTitleText);
  painter.drawText(strip, Qt::AlignCenter | Qt::TextSingleLine, caption);
}

}  // namespace platform
