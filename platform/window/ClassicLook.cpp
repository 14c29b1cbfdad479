// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/ClassicLook.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPainter>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOption>

#include "platform/window/Form.h"

namespace platform {

QPalette classicPalette() {
  const QColor face(192, 192, 192);
  const QColor grey(128, 128, 128);
  QPalette palette(Qt::black, face, Qt::white, grey, QColor(160, 160, 160), Qt::black, Qt::white, Qt::white, face);
  palette.setColor(QPalette::Midlight, QColor(223, 223, 223));
  palette.setColor(QPalette::Shadow, Qt::black);
  palette.setColor(QPalette::AlternateBase, Qt::white);
  palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
  palette.setColor(QPalette::ToolTipText, Qt::black);
  palette.setColor(QPalette::PlaceholderText, grey);
  palette.setColor(QPalette::Link, QColor(0, 0, 255));
  palette.setColor(QPalette::LinkVisited, QColor(128, 0, 128));
  for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    palette.setColor(QPalette::Disabled, role, grey);
  palette.setColor(QPalette::Disabled, QPalette::Base, face);
  return palette;
}

QFont dialogFont() { return fontFor(FontSpec{}); }

namespace {

// Fusion with the classic system's buttons: a flat face in the button
// colour, so that what a window draws over a button (the dialog's
// invitation) lies on the same grey, raised by a white edge at the top and
// left and a grey and a black one at the bottom and right, sunken while
// pressed, the default button framed in black; and captions only, whatever icons the desktop's theme puts on a
// box's buttons, in the classic order.
class ClassicStyle : public QProxyStyle {
 public:
  explicit ClassicStyle(QStyle* base) : QProxyStyle(base) {}

  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 0;
    // OK before Cancel, as on the classic desktop, not in a GNOME theme's order.
    if (hint == SH_DialogButtonLayout) return QDialogButtonBox::WinLayout;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    if (element != PE_PanelButtonCommand) return QProxyStyle::drawPrimitive(element, option, painter, widget);
    QRect r = option->rect.adjusted(0, 0, -1, -1);
    const QPalette& palette = option->palette;
    painter->save();
    painter->fillRect(option->rect, palette.button());
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (button && (button->features & QStyleOptionButton::DefaultButton)) {
      painter->setPen(palette.color(QPalette::Shadow));
      painter->drawRect(r);
      r.adjust(1, 1, -1, -1);
    }
    if (option->state & (State_Sunken | State_On)) {
      painter->setPen(palette.color(QPalette::Dark));
      painter->drawRect(r);
    } else {
      painter->setPen(palette.color(QPalette::Light));
      painter->drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
      painter->drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
      painter->setPen(palette.color(QPalette::Shadow));
      painter->drawLine(r.bottomLeft(), r.bottomRight());
      painter->drawLine(r.topRight(), r.bottomRight());
      painter->setPen(palette.color(QPalette::Dark));
      painter->drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() - QPoint(1, 1));
      painter->drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() - QPoint(1, 1));
    }
    painter->restore();
  }
};

}  // namespace

void useClassicLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(new ClassicStyle(fusion));
  QApplication::setPalette(classicPalette());
}

}  // namespace platform
