#pragma once
// The screen cover's state, recorded.
#include <QStringList>

#include "platform/desktop/ScreenCover.h"

namespace platform {

class FakeScreenCover : public ScreenCover {
 public:
  void show() override { shown_ = true; calls << QStringLiteral("show"); }
  void lock() override { shown_ = locked_ = true; calls << QStringLiteral("lock"); }
  void unlock() override { locked_ = false; calls << QStringLiteral("unlock"); }
  void hide() override { shown_ = locked_ = false; calls << QStringLiteral("hide"); }
  bool shown() const override { return shown_; }
  bool locked() const override { return locked_; }

  QStringList calls;  // in order

 private:
  bool shown_ = false;
  bool locked_ = false;
};

}  // namespace platform
