// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/InputLock.h"

#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include "platform/desktop/X11Connection.h"
#include "platform/window/Dispatch.h"

namespace platform {

namespace {

constexpr int kRetryMs = 1000;
// Right after locking, what another client still holds is asked for this
// often, for this long: a client that hands its grab over (the idle
// watcher's cover) lets go the moment this program's window is up.
constexpr int kFastRetryMs = 5;
constexpr int kFastRetryForMs = 3000;

// Input meant for another client's window is reported to the grab window as
// these events; this program's own windows get theirs as usual.
constexpr uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

template <class Reply>
bool granted(Reply* raw) {
  const auto reply = xreply(raw);
  return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
}

// Grabs with owner_events true: while held, no other client receives a key or
// a button, and passive grabs such as a window manager's Alt+Tab never fire.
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
    fastUntil_ = QDeadlineTimer(kFastRetryForMs);
    // Grabbing again takes what another client lets go, and takes back what
    // was lost (the window unmapped meanwhile); a grab this client holds
    // already is only renewed.
    grab();
  }

  void unlock() override {
    if (!wanted_) return;
    wanted_ = false;
    retry_.stop();
    if (xcb_connection_t* connection = x11Connection()) {
      xcb_ungrab_keyboard(connection, XCB_CURRENT_TIME);
      xcb_ungrab_pointer(connection, XCB_CURRENT_TIME);
      xcb_flush(connection);
    }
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
    const auto target = static_cast<xcb_window_t>(window_->winId());
    const auto keyboard = xcb_grab_keyboard(connection, 1, target, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
    const auto pointer = xcb_grab_pointer(connection, 1, target, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const bool keys = granted(xcb_grab_keyboard_reply(connection, keyboard, nullptr));
    const bool mouse = granted(xcb_grab_pointer_reply(connection, pointer, nullptr));
    const bool fast = !(keys && mouse) && !fastUntil_.hasExpired();
    retry_.start(fast ? kFastRetryMs : kRetryMs);
    report({keys, mouse});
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
