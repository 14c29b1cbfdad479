// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/InputLock.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/desktop/InputGrab.h"
#include "platform/desktop/X11Connection.h"
#include "platform/window/Dispatch.h"

namespace platform {

namespace {

// The grab of InputGrab.h on the application's own connection.
class X11InputLock : public InputLock {
 public:
  X11InputLock() {
    QObject::connect(&retry_, &QTimer::timeout, [this] { grab(); });
  }
  ~X11InputLock() override { unlock(); }

  void lock(QWidget* window, std::function<void(InputHeld held)> onChange) override {
    window_ = window ? window->window() : nullptr;
    onChange_ = std::move(onChange);
    wanted_ = true;
    reported_ = false;
    if (!x11Connection()) {
      report({});
      return;
    }
    fastUntil_ = QDeadlineTimer(kGrabFastRetryForMs);
    // Grabbing again takes what another client lets go, and takes back what
    // was lost (the window unmapped meanwhile); a grab this client holds
    // already is only renewed.
    grab();
  }

  void unlock() override {
    if (!wanted_) return;
    wanted_ = false;
    retry_.stop();
    if (xcb_connection_t* connection = x11Connection()) releaseInput(connection);
    held_ = {};
    onChange_ = nullptr;
  }

  InputHeld held() const override { return held_; }
  bool wanted() const override { return wanted_; }

 private:
  void grab() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window_) {
      report({});
      return;
    }
    const InputHeld held = grabInput(connection, static_cast<xcb_window_t>(window_->winId()));
    retry_.start(nextGrabTry(held, fastUntil_));
    report(held);
  }

  void report(InputHeld held) {
    if (reported_ && held == held_) return;
    reported_ = true;
    held_ = held;
    // A copy: the handler may unlock, which drops the one held here.
    const std::function<void(InputHeld)> notify = onChange_;
    if (notify) guarded([&] { notify(held); });
  }

  QTimer retry_;
  QDeadlineTimer fastUntil_;
  QPointer<QWidget> window_;
  std::function<void(InputHeld)> onChange_;
  bool wanted_ = false;
  bool reported_ = false;
  InputHeld held_;
};

}  // namespace

std::unique_ptr<InputLock> makeX11InputLock() { return std::make_unique<X11InputLock>(); }

}  // namespace platform
