// SPDX-License-Identifier: GPL-3.0-or-later
// bench-strip-baseline: the least a scrolling strip costs the X server with
// Qt Widgets. A frameless full-width black window 40 px high, centred like
// the saver's strip in its centre position, with a child showing text drawn
// once into a pixmap, moved left 3 px every 50 ms and wrapped round.
#include <QApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kStripHeight = 40;
constexpr int kStepPx = 3;
constexpr int kTickMs = 50;
const QString kText = QStringLiteral("The only way to have a friend is to be one. -- Ralph Waldo Emerson");

QPixmap renderText() {
  QFont font(QStringLiteral("Sans Serif"), 24, QFont::Bold);
  const QFontMetrics metrics(font);
  QPixmap pixmap(metrics.horizontalAdvance(kText), kStripHeight);
  pixmap.fill(Qt::black);
  QPainter painter(&pixmap);
  painter.setFont(font);
  painter.setPen(QColor(255, 255, 0));
  painter.drawText(0, metrics.ascent(), kText);
  return pixmap;
}

class Strip : public QWidget {
 public:
  explicit Strip(const QRect& screen) {
    setWindowFlags(Qt::FramelessWindowHint);
    setGeometry(0, screen.height() / 2 - kStripHeight / 2, screen.width(), kStripHeight);
    setStyleSheet(QStringLiteral("background: black"));
    text_.setPixmap(renderText());
    text_.adjustSize();
    text_.move(width(), 0);
    QObject::connect(&timer_, &QTimer::timeout, this, [this] { step(); });
    timer_.start(kTickMs);
  }

 private:
  void step() {
    int left = text_.x() - kStepPx;
    if (left + text_.width() <= 0) left = width();
    text_.move(left, 0);
  }

  QLabel text_{this};
  QTimer timer_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  Strip strip(QGuiApplication::primaryScreen()->geometry());
  strip.show();
  return QApplication::exec();
}
