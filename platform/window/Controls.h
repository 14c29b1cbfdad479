#pragma once
// The classic controls that Qt does not have as they are.
#include <QColor>
#include <QFont>
#include <QFrame>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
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

// A multi-line text box with a vertical scroll bar and a length limit: a key
// that would go beyond the limit has no effect, pasted or dropped text is cut
// to the room left, and text set by the program is cut to the limit. A line
// break counts as one character. Tab moves the focus, as in a classic text box.
class MultiLineTextBox : public QPlainTextEdit {
  Q_OBJECT
 public:
  explicit MultiLineTextBox(QWidget* parent);
  // 0: no limit.
  void setMaxLength(int maxLength);
  int maxLength() const { return maxLength_; }
  // Sets the whole text, cut to the limit.
  void setText(const QString& text);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;

 private:
  // Characters that may still be inserted in place of the selection.
  int room() const;

  int maxLength_ = 0;
};

// A bevelled 3-D panel that holds other controls. Around a text box that
// draws no frame of its own it draws one, just outside the box.
class Panel3D : public QFrame {
  Q_OBJECT
 public:
  explicit Panel3D(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A single-line text box too low for a line of its font (12 pt in a box made
// for 8 pt) draws no frame, so that the frame's rows do not cut the line's
// accents and descenders; the panel that holds it frames it instead.
void fitTextBoxFrame(QLineEdit* box);

}  // namespace platform
