#pragma once
// The classic controls that Qt does not have as they are.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QPixmap>
#include <QWidget>

namespace platform {

// A picture box that keeps what is printed into it (AutoRedraw): text is drawn
// into a pixmap once, and painting only copies the pixmap, so moving the box
// costs no text drawing.
class PictureBox : public QWidget {
  Q_OBJECT
 public:
  explicit PictureBox(QWidget* parent);
  // Cls: clears to the background colour.
  void cls();
  // Print at (0, 0) in the current font and ForeColor.
  void print(const QString& text);
  void setForeColor(const QColor& color) { foreColor_ = color; }
  QColor foreColor() const { return foreColor_; }
  void setBackColor(const QColor& color);
  QColor backColor() const { return backColor_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QPixmap image_;
  QColor foreColor_{Qt::black};
  QColor backColor_{Qt::black};
};

// A bevelled 3-D panel that holds other controls.
class Panel3D : public QFrame {
  Q_OBJECT
 public:
  explicit Panel3D(QWidget* parent);
};

}  // namespace platform
