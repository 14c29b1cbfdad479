// SPDX-License-Identifier: GPL-3.0-or-later
// e2e-desktop-window WIDTHxHEIGHT+X+Y: an ordinary application window of the
// desktop, filled with one colour that nothing of the saver uses, so that a
// screenshot shows wherever the desktop shows through. Every key it receives
// is written to its standard output, one line each.
#include <QGuiApplication>
#include <QPainter>
#include <QRasterWindow>
#include <QKeyEvent>
#include <QRegularExpression>
#include <cstdio>

#include "tests/e2e/DesktopWindow.h"

namespace {

class FilledWindow : public QRasterWindow {
 protected:
  void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), e2e::kDesktopWindowColour); }
  void keyPressEvent(QKeyEvent* event) override {
    std::printf("key %d\n", event->key());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const auto geometry = QRegularExpression(QStringLiteral("^(\\d+)x(\\d+)\\+(\\d+)\\+(\\d+)$"))
                            .match(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
  if (!geometry.hasMatch()) return 2;
  FilledWindow window;
  window.setTitle(e2e::kDesktopWindowTitle);
  window.setGeometry(geometry.captured(3).toInt(), geometry.captured(4).toInt(), geometry.captured(1).toInt(),
                     geometry.captured(2).toInt());
  window.show();
  return QGuiApplication::exec();
}
