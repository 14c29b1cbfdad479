#include "platform/desktop/InputLock.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <cstdlib>

#include "platform/window/Dispatch.h"

namespace platform {

namespace {

constexpr int kRetryMs = 1000;

// Input meant for another client's window is reported to the grab window as
// these events; this program's own windows get theirs as usual.
constexpr uint16_t kPointerEvents =
    XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION;

xcb_connection_t* x11Connection() {
  if (!qGuiApp) return nullptr;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

template <class Reply>
bool granted(Reply* reply) {
  const bool success = reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
  std::free(reply);
  return success;
}

// Grabs with owner_events true: while held, no other client receives a key or
// a button, and passive grabs such as a window manager's Alt+Tab never fire.
class X11InputLock : public InputLock {
 public:
  X11InputLock() {
    retry_.setInterval(kRetryMs);
    QObject::connect(&retry_, &QTimer::timeout, [this] { grab(); });
  }
  ~X11InputLock() override { unlock(); }

  void lock(QWidget* window, std::function<void(bool locked)> onChange) override {
    window_ = window ? window->window() : nullptr;
    onChange_ = std::move(onChange);
    wanted_ = true;
    reported_ = false;
    if (!x11Connection()) {
      report(false);
      return;
    }
    grab();
    // Grabbing again each second takes the lock once another client lets it
    // go, and takes it back if it was lost (the window unmapped meanwhile);
    // a grab this client holds already is only renewed.
    retry_.start();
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
    locked_ = false;
    onChange_ = nullptr;
  }

  bool locked() const override { return locked_; }

 private:
  void grab() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window_) {
      report(false);
      return;
    }
    const auto target = static_cast<xcb_window_t>(window_->winId());
    const auto keyboard = xcb_grab_keyboard(connection, 1, target, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC);
    const auto pointer = xcb_grab_pointer(connection, 1, target, kPointerEvents, XCB_GRAB_MODE_ASYNC,
                                          XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, XCB_CURRENT_TIME);
    const bool keys = granted(xcb_grab_keyboard_reply(connection, keyboard, nullptr));
    const bool mouse = granted(xcb_grab_pointer_reply(connection, pointer, nullptr));
    report(keys && mouse);
  }

  void report(bool locked) {
    if (reported_ && locked == locked_) return;
    reported_ = true;
    locked_ = locked;
    // A copy: the handler may unlock, which drops the one held here.
    const std::function<void(bool)> notify = onChange_;
    if (notify) guarded([&] { notify(locked); });
  }

  QTimer retry_;
  QPointer<QWidget> window_;
  std::function<void(bool)> onChange_;
  bool wanted_ = false;
  bool reported_ = false;
  bool locked_ = false;
};

}  // namespace

std::unique_ptr<InputLock> makeX11InputLock() { return std::make_unique<X11InputLock>(); }

}  // namespace platform
