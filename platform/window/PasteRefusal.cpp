// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window/PasteRefusal.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>
#include <QWidget>

namespace platform {

namespace {

class PasteFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* /*watched*/, QEvent* event) override {
    switch (event->type()) {
      case QEvent::KeyPress:
        return static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste);
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
        return static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
      case QEvent::DragEnter:
      case QEvent::DragMove:
      case QEvent::Drop:
        event->ignore();
        return true;
      case QEvent::ContextMenu:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

// A multi-line box gets its mouse, drop and context-menu events through its
// viewport, its keys itself.
void refusePaste(QWidget* textBox) {
  auto* filter = new PasteFilter(textBox);
  textBox->installEventFilter(filter);
  if (auto* area = qobject_cast<QAbstractScrollArea*>(textBox)) area->viewport()->installEventFilter(filter);
}

}  // namespace platform
