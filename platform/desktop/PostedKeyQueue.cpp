// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/desktop/KeyQueue.h"

namespace platform {

namespace {

// The Enter goes to whoever has the focus when the queued call runs, after
// the current handler has returned. A system-modal window is the active one
// at once, as it was on the classic system, even while the window system has
// yet to activate it: the Enter then goes to its focused control.
class PostedKeyQueue : public KeyQueue {
 public:
  void queueEnter() override {
    if (!QCoreApplication::instance()) return;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
      QPointer<QWidget> target = modalTarget();
      if (!target) target = QApplication::focusWidget();
      if (!target) target = QApplication::activeWindow();
      if (!target) return;
      QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &press);
      if (!target) return;
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
      QCoreApplication::sendEvent(target, &release);
    });
  }

 private:
  static QWidget* modalTarget() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return nullptr;
    return modal->focusWidget() ? modal->focusWidget() : modal;
  }
};

}  // namespace

std::unique_ptr<KeyQueue> makePostedKeyQueue() { return std::make_unique<PostedKeyQueue>(); }

}  // namespace platform
