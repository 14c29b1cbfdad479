// SPDX-License-Identifier: GPL-3.0-or-later
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QtMath>

#include "platform/desktop/X11Connection.h"
#include "platform/desktop/InputLock.h"
#include "platform/desktop/X11LooseInput.h"
#include "platform/desktop/CoverStacking.h"
#include "platform/desktop/ScreenCover.h"

namespace platform {

namespace {

// The root window spans every monitor, however the server joins them
// (RandR, Xinerama), where Qt may list one screen only.
QRect allMonitors() {
  QRect area;
  for (QScreen* screen : QGuiApplication::screens()) area |= screen->geometry();
  xcb_connection_t* connection = x11Connection();
  if (!connection) return area;
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  const XReply<xcb_get_geometry_reply_t> geometry =
      xreply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, root), nullptr));
  // The server counts device pixels, a widget logical ones.
  const qreal ratio = qGuiApp->devicePixelRatio();
  if (geometry) area |= QRect(0, 0, qCeil(geometry->width / ratio), qCeil(geometry->height / ratio));
  return area;
}

// The cover's password box: a message and a masked entry, grey on the black.
class PasswordBox : public QWidget {
 public:
  explicit PasswordBox(QWidget* cover) : QWidget(cover) {
    setObjectName(QStringLiteral("CoverPassword"));
    setAutoFillBackground(true);
    QPalette grey = palette();
    grey.setColor(QPalette::Window, QColor(192, 192, 192));
    grey.setColor(QPalette::WindowText, Qt::black);
    setPalette(grey);
    setCursor(Qt::ArrowCursor);
    message_.setWordWrap(true);
    entry_.setEchoMode(QLineEdit::Password);
    entry_.setMaxLength(kLongestEntry);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(&message_);
    layout->addWidget(&entry_);
    QObject::connect(&entry_, &QLineEdit::returnPressed, this, [this] {
      const QString typed = entry_.text();
      entry_.clear();
      if (const std::function<void(const QString&)> handler = onEntry_) handler(typed);
    });
    hide();
  }

  void ask(const QString& message, std::function<void(const QString&)> onEntry) {
    message_.setText(message);
    onEntry_ = std::move(onEntry);
    entry_.clear();
    entry_.setEnabled(static_cast<bool>(onEntry_));
    setFixedWidth(420);
    adjustSize();
    place();
    show();
    raise();
    entry_.setFocus();
  }

  void close() {
    onEntry_ = nullptr;
    entry_.clear();
    hide();
  }

  // In the middle of the primary monitor, in the cover's own coordinates.
  void place() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect monitor = primary ? primary->geometry() : parentWidget()->rect();
    QRect box(QPoint(), size());
    box.moveCenter(parentWidget()->mapFromGlobal(monitor.center()));
    move(box.topLeft());
  }

 private:
  static constexpr int kLongestEntry = 256;
  QLabel message_;
  QLineEdit entry_;
  std::function<void(const QString&)> onEntry_;
};

class X11ScreenCover : public ScreenCover {
 public:
  X11ScreenCover() : box_(&window_), lock_(makeX11InputLock()) {
    window_.setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
    window_.setAttribute(Qt::WA_ShowWithoutActivating);
    window_.setObjectName(QStringLiteral("ScreenCover"));
    window_.setWindowTitle(QStringLiteral("Glimmerby screen cover"));
    window_.setCursor(Qt::BlankCursor);
    QPalette black = window_.palette();
    black.setColor(QPalette::Window, Qt::black);
    window_.setPalette(black);
    window_.setAutoFillBackground(true);
    // A monitor plugged in, or one that grows, while covered is covered too,
    // as soon as the server says so.
    for (QScreen* screen : QGuiApplication::screens()) followScreen(screen);
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, &window_, [this](QScreen* screen) {
      followScreen(screen);
      fit();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, &window_, [this] { fit(); });
    if (x11Connection()) stacking_ = std::make_unique<CoverStacking>([this] { fit(); });
  }

  // From here on a key or a click that nobody grabbed is this program's,
  // held by the server: nothing of this program has to act the moment a run
  // over the cover dies, so none reaches another window, whichever took the
  // focus meanwhile, however slow this program is to lock.
  void show() override {
    if (window_.isVisible()) return;
    fit();
    window_.show();
    takeFocus();
    if (xcb_connection_t* connection = x11Connection()) catchLooseInput(connection);
    if (stacking_) stacking_->follow(static_cast<xcb_window_t>(window_.winId()));
  }

  void lock() override {
    show();
    window_.raise();
    focus();
    locked_ = true;
    lock_->lock(&window_, nullptr);
  }

  void unlock() override {
    lock_->unlock();
    locked_ = false;
    focus();
  }

  void askPassword(const QString& message, std::function<void(const QString&)> onEntry) override {
    lock();
    window_.activateWindow();
    box_.ask(message, std::move(onEntry));
  }

  void hide() override {
    box_.close();
    lock_->unlock();
    locked_ = false;
    if (stacking_) stacking_->stop();
    window_.hide();
    if (xcb_connection_t* connection = x11Connection()) releaseLooseInput(connection);
    giveFocusBack();
  }

  bool shown() const override { return window_.isVisible(); }
  bool locked() const override { return locked_; }

 private:
  void followScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, &window_, [this] { fit(); });
  }

  void fit() {
    window_.setGeometry(allMonitors());
    if (box_.isVisible()) box_.place();
  }

  // Straight to the server with the current time: Qt's own activation uses
  // the time of the last event it saw, which the server may find too old.
  void focus() {
    xcb_connection_t* connection = x11Connection();
    if (!connection || !window_.isVisible()) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window_.winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
  }

  void takeFocus() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return;
    const XReply<xcb_get_input_focus_reply_t> focused =
        xreply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const auto own = static_cast<xcb_window_t>(window_.winId());
    if (focused && focused->focus != own) previousFocus_ = focused->focus;
    focus();
  }

  // Only a window still viewable can have it; the focus stays as the cover's
  // going left it otherwise (on the root, or where a window manager put it).
  void giveFocusBack() {
    xcb_connection_t* connection = x11Connection();
    const xcb_window_t previous = previousFocus_;
    previousFocus_ = XCB_NONE;
    if (!connection || previous == XCB_NONE || previous == XCB_INPUT_FOCUS_POINTER_ROOT) return;
    const XReply<xcb_get_window_attributes_reply_t> state = xreply(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, previous), nullptr));
    if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, previous, XCB_CURRENT_TIME);
    xcb_flush(connection);
  }

  QWidget window_;
  PasswordBox box_;
  std::unique_ptr<CoverStacking> stacking_;
  std::unique_ptr<InputLock> lock_;
  bool locked_ = false;
  xcb_window_t previousFocus_ = XCB_NONE;
};

}  // namespace

std::unique_ptr<ScreenCover> makeX11ScreenCover() { return std::make_unique<X11ScreenCover>(); }

}  // namespace platform
