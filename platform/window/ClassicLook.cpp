#include "platform/window/ClassicLook.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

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

void useClassicLook() {
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) QApplication::setStyle(fusion);
  QApplication::setPalette(classicPalette());
}

}  // namespace platform
