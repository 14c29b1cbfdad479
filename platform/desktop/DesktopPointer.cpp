// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCursor>
#include <QGuiApplication>

#include "platform/desktop/ScreenPointer.h"

namespace platform {

namespace {

// One override cursor at most: setting the hourglass twice and the default
// once gives the default.
class DesktopPointer : public ScreenPointer {
 public:
  void set(PointerShape shape) override {
    if (shape == shape_) return;
    if (shape == PointerShape::Hourglass) {
      QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
      QGuiApplication::restoreOverrideCursor();
    }
    shape_ = shape;
  }
  PointerShape current() const override { return shape_; }

 private:
  PointerShape shape_ = PointerShape::Default;
};

}  // namespace

std::unique_ptr<ScreenPointer> makeDesktopPointer() { return std::make_unique<DesktopPointer>(); }

}  // namespace platform
