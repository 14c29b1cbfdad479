// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The top-level widget of a Form. It passes the window's own events to the
// Form's handlers (through guarded()), gives the window key preview, and
// routes Enter and Esc to the default and cancel buttons as a classic form
// does, Enter in a multi-line box included (Ctrl+Enter is its new line).
// Presses on labels, panels and picture boxes reach mouseDown, since those
// controls leave mouse presses to the window. The activate handler runs when the window is shown or the
// focus moves to it from another form, not when a message box over it
// closes. After Esc closed a menu, the next Esc only leaves the menu bar; the
// one after reaches the cancel button. F1 in a window with a help context
// opens that topic of the application's help file, when one is set, or says
// that the file cannot be opened. A window without a frame from a window
// manager may draw a title strip of its own above its client area; mouse
// positions are the client area's.
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>

class QKeyEvent;

namespace platform {

class Form;

class FormWidget : public QWidget {
 public:
  FormWidget(Form& form, bool keyPreview, bool thinBorder, int helpContext);

  // A window being destroyed after Unload passes nothing on any more.
  void detach() { form_ = nullptr; }
  void setDefaultButton(QPushButton* button) { defaultButton_ = button; }
  void setCancelButton(QPushButton* button) { cancelButton_ = button; }
  // Shows the caption in a strip across the top, in the window's font.
  void setTitleStrip(const QString& caption);
  // The strip's height in pixels; 0 without one.
  int titleStripHeight() const { return titleStrip_.isEmpty() ? 0 : titleStripHeight_; }
  // The area that holds the controls, below a title strip or a menu bar;
  // mouse positions are reported in its coordinates.
  void setClient(QWidget* client) { client_ = client; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // Installs the key filter on a new child and everything inside it.
  void watch(QObject* child);
  // Handles a key press on its way to the focused control (or the window);
  // true when the key is used up here.
  bool handleKey(QObject* receiver, QKeyEvent* event);
  bool routeEnterOrEscape(QKeyEvent* event);
  // True when F1 opened the window's help topic.
  bool showHelp(QKeyEvent* event);
  bool press(QPushButton* button);
  QPoint inClient(QMouseEvent* event) const;
  void forward(const std::function<void(Form&)>& call);
  static QPointer<FormWidget>& activeForm();

  Form* form_;
  bool keyPreview_;
  bool thinBorder_;
  QString titleStrip_;
  int titleStripHeight_ = 0;
  int helpContext_;
  QPointer<QPushButton> defaultButton_;
  QPointer<QPushButton> cancelButton_;
  QPointer<QWidget> client_;
  // A menu of the menu bar was just closed by Esc: as on Windows, the next
  // Esc only leaves the menu bar.
  bool leavingMenuBar_ = false;
};

}  // namespace platform
