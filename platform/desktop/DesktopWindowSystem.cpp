// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>

#include "platform/Services.h"
#include "platform/desktop/FocusReturn.h"
#include "platform/desktop/RunTimeStacking.h"
#include "platform/desktop/WindowSystem.h"

namespace platform {

namespace {

// Changing a top-level window's flags or modality takes a hide and show; the
// window keeps its place, size and visibility.
template <class Change>
void rebuildWindow(QWidget* window, Change change) {
  const bool visible = window->isVisible();
  const QPoint place = window->pos();
  const QSize size = window->size();
  if (visible) window->hide();
  change();
  window->resize(size);
  window->move(place);
  if (visible) window->show();
}

bool isLine(QWidget* widget) {
  auto* frame = qobject_cast<QFrame*>(widget);
  return frame && (frame->frameShape() == QFrame::HLine || frame->frameShape() == QFrame::VLine);
}

// The control that a widget under the pointer belongs to: the composite that
// holds an inner part (a combo box's editor or list, a spin box's editor, a
// scroll area's viewport or scroll bars). What a scroll area shows inside its
// viewport stays itself.
QWidget* owningControl(QWidget* widget) {
  QWidget* result = widget;
  QWidget* child = widget;
  for (QWidget* parent = widget->parentWidget(); parent; child = parent, parent = parent->parentWidget()) {
    if (qobject_cast<QComboBox*>(parent) || qobject_cast<QAbstractSpinBox*>(parent)) {
      result = parent;
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(parent)) {
      if (child != area->viewport() || child == result) result = area;
    }
  }
  return result;
}

class DesktopWindowSystem : public WindowSystem {
 public:
  DesktopWindowSystem() { qApp->installEventFilter(&focusReturn_); }

  void adopt(QWidget* window, WindowRole role) override {
    if (window) stacking_.adopt(window->window(), role);
  }

  WindowRole roleOf(QWidget* window) override {
    return window ? stacking_.roleOf(window->window()) : WindowRole::Managed;
  }

  void setRunMode(bool on) override { runMode_ = on; }
  bool runMode() const override { return runMode_; }

  void makeTopmost(QWidget* window) override {
    if (!window) return;
    window = window->window();
    if (runsTheSaver(stacking_.roleOf(window))) {
      stacking_.keepInPlace();
      return;
    }
    if (!window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
      rebuildWindow(window, [window] { window->setWindowFlag(Qt::WindowStaysOnTopHint, true); });
    }
    window->raise();
    for (QWidget* owned : window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
      if (owned->isWindow() && owned->isVisible()) owned->raise();
    }
  }

  void setSysModal(QWidget* window) override {
    if (!window) return;
    window = window->window();
    if (window->windowModality() != Qt::ApplicationModal) {
      rebuildWindow(window, [window] { window->setWindowModality(Qt::ApplicationModal); });
    }
    if (runsTheSaver(stacking_.roleOf(window))) {
      stacking_.bringToFront(window);
      return;
    }
    window->raise();
    window->activateWindow();
  }

  void activate(QWidget* window) override {
    if (!window) return;
    window = window->window();
    if (runsTheSaver(stacking_.roleOf(window))) {
      stacking_.bringToFront(window);
      return;
    }
    window->raise();
    window->activateWindow();
  }

  void startedProgramEnded() override { focusReturn_.startedProgramEnded(); }

  QWidget* activeWindow() override { return QApplication::activeWindow(); }

  QPoint cursorPos() override { return QCursor::pos(); }

  QWidget* controlAt(QPoint screenPos) override {
    QWidget* widget = QApplication::widgetAt(screenPos);
    if (!widget) return nullptr;
    if ((qobject_cast<QLabel*>(widget) || isLine(widget)) && !widget->isWindow() && widget->parentWidget()) {
      widget = widget->parentWidget();
    }
    return owningControl(widget);
  }

 private:
  // This program's own windows that it did not take in (a toolkit's popup)
  // and those of the saver underneath.
  RunTimeStacking stacking_{[](std::int64_t pid) {
    return pid == QCoreApplication::applicationPid() || services().starter->startedProgram(pid);
  }};
  FocusReturn focusReturn_{[this](QWidget* window) { return roleOf(window); }};
  bool runMode_ = false;
};

}  // namespace

std::unique_ptr<WindowSystem> makeDesktopWindowSystem() { return std::make_unique<DesktopWindowSystem>(); }

}  // namespace platform
