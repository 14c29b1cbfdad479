// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/FormWidget.h"

#include <QChildEvent>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <utility>

#include "platform/Services.h"
#include "platform/window/Controls.h"
#include "platform/window/Dispatch.h"
#include "platform/window/Form.h"
#include "platform/window/TitleStrip.h"
#include "platform/window/Twips.h"

namespace platform {

FormWidget::FormWidget(Form& form, bool keyPreview, bool thinBorder, int helpContext)
    : form_(&form), keyPreview_(keyPreview), thinBorder_(thinBorder), helpContext_(helpContext) {
  setMouseTracking(true);
}

bool FormWidget::event(QEvent* event) {
  switch (event->type()) {
    case QEvent::ChildAdded:
      watch(static_cast<QChildEvent*>(event)->child());
      break;
    case QEvent::KeyPress:
      if (handleKey(this, static_cast<QKeyEvent*>(event))) return true;
      break;
    case QEvent::WindowActivate:
      if (activeForm() != this) {
        activeForm() = this;
        forward([](Form& form) { form.formActivate(); });
      }
      break;
    case QEvent::Hide:
      if (activeForm() == this) activeForm() = nullptr;
      break;
    default:
      break;
  }
  return QWidget::event(event);
}

// The window that was activated last among the forms. A form becomes active
// again, without a new activation, when a message box over it or another
// program's window gives the focus back: only a move from another form (or a
// new showing) runs its activate handler, as in the classic form.
QPointer<FormWidget>& FormWidget::activeForm() {
  static QPointer<FormWidget> form;
  return form;
}

bool FormWidget::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::ChildAdded) watch(static_cast<QChildEvent*>(event)->child());
  if (event->type() == QEvent::MouseButtonPress) leavingMenuBar_ = false;
  if (event->type() == QEvent::KeyPress) return handleKey(watched, static_cast<QKeyEvent*>(event));
  return false;
}

void FormWidget::watch(QObject* child) {
  if (!child->isWidgetType()) return;
  child->installEventFilter(this);
  for (QWidget* inner : child->findChildren<QWidget*>()) inner->installEventFilter(this);
}

// A key the focused control ignores travels on to its parents; it is handled
// only once, where it starts.
bool FormWidget::handleKey(QObject* receiver, QKeyEvent* event) {
  QWidget* target = focusWidget() ? focusWidget() : this;
  if (qobject_cast<QMenu*>(receiver)) leavingMenuBar_ = event->key() == Qt::Key_Escape;
  if (receiver != target || !form_) return false;
  // The menu bar, where it has the focus, leaves its keyboard mode itself.
  if (std::exchange(leavingMenuBar_, false) && event->key() == Qt::Key_Escape)
    return !qobject_cast<QMenuBar*>(receiver);
  if (showHelp(event)) return true;
  if (keyPreview_ || receiver == this) {
    event->ignore();
    forward([event](Form& form) { form.keyDown(event); });
    const bool taken = event->isAccepted();
    event->accept();
    if (taken || !form_) return true;
  }
  return routeEnterOrEscape(event);
}

bool FormWidget::routeEnterOrEscape(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // As in a classic form, a multi-line box takes Enter as a new line only
      // where the window has no default button to press, and Ctrl+Enter always.
      if (auto* button = qobject_cast<QPushButton*>(focusWidget())) return press(button);
      if ((event->modifiers() & Qt::ControlModifier) && qobject_cast<MultiLineTextBox*>(focusWidget())) return false;
      return press(defaultButton_);
    case Qt::Key_Escape:
      return press(cancelButton_);
    default:
      return false;
  }
}

bool FormWidget::showHelp(QKeyEvent* event) {
  if (event->key() != Qt::Key_F1 || event->modifiers() != Qt::NoModifier || helpContext_ <= 0) return false;
  const QString helpFile = applicationHelpFile();
  if (helpFile.isEmpty()) return false;
  WinHelp(this, helpFile, HELP_CONTEXT, {.context = helpContext_});
  return true;
}

bool FormWidget::press(QPushButton* button) {
  if (!button || !button->isEnabled() || !button->isVisibleTo(this)) return false;
  button->click();
  return true;
}

void FormWidget::setTitleStrip(const QString& caption) {
  titleStrip_ = caption;
  titleStripHeight_ = platform::titleStripHeight(font());
}

QPoint FormWidget::inClient(QMouseEvent* event) const {
  const QPoint at = event->position().toPoint();
  return client_ && client_ != this ? client_->mapFrom(this, at) : at;
}

void FormWidget::mousePressEvent(QMouseEvent* event) {
  const QPoint at = inClient(event);
  forward([at](Form& form) { form.mouseDown(pixelsToTwipsX(at.x()), pixelsToTwipsY(at.y())); });
}

void FormWidget::mouseMoveEvent(QMouseEvent* event) {
  const QPoint at = inClient(event);
  forward([at](Form& form) { form.mouseMove(pixelsToTwipsX(at.x()), pixelsToTwipsY(at.y())); });
}

// Closing the window from its control box unloads the form.
void FormWidget::closeEvent(QCloseEvent* event) {
  forward([](Form& form) { form.unload(); });
  event->accept();
}

void FormWidget::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  QPainter painter(this);
  if (!titleStrip_.isEmpty()) paintTitleStrip(painter, QRect(0, 0, width(), titleStripHeight()), titleStrip_);
  if (!thinBorder_) return;
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void FormWidget::forward(const std::function<void(Form&)>& call) {
  Form* form = form_;
  if (!form) return;
  guarded([&] { call(*form); });
}

}  // namespace platform
