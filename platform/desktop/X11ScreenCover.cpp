// SPDX-License-Identifier: GPL-3.0-or-later
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <memory>

#include "platform/desktop/CoverGrab.h"
#include "platform/desktop/CoverKeeper.h"
#include "platform/desktop/CoverPasswordBox.h"
#include "platform/desktop/CoverStacking.h"
#include "platform/desktop/LeftCover.h"
#include "platform/desktop/PrimaryMonitor.h"
#include "platform/desktop/ScreenCover.h"
#include "platform/desktop/X11LooseInput.h"
#include "platform/desktop/XcbClient.h"

namespace platform {

namespace {

const xcb_screen_t* screenOf(const XcbClient& client) {
  for (xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(client.connection())); screens.rem;
       xcb_screen_next(&screens)) {
    if (screens.data->root == client.root()) return screens.data;
  }
  return nullptr;
}

// A cursor of no pixels: nothing shows where the pointer is.
xcb_cursor_t blankCursor(xcb_connection_t* c, xcb_window_t root) {
  const xcb_pixmap_t empty = xcb_generate_id(c);
  xcb_create_pixmap(c, 1, empty, root, 1, 1);
  const xcb_cursor_t cursor = xcb_generate_id(c);
  xcb_create_cursor(c, cursor, empty, empty, 0, 0, 0, 0, 0, 0, 0, 0);
  xcb_free_pixmap(c, empty);
  return cursor;
}

// Drawn by the server alone, on a connection of its own: nothing of the
// toolkit's GUI is needed, and the cover's window and the server's hold on
// the input stay apart from every other part of this program.
class X11ScreenCover : public ScreenCover {
 public:
  X11ScreenCover() : grab_(client_.connection()) {
    if (!client_.connected()) return;
    client_.onEvent([this](const xcb_generic_event_t& event) { handle(event); });
    // A monitor plugged in, or one that grows, while covered is covered too,
    // as soon as the server says so.
    stacking_ = std::make_unique<CoverStacking>([this] { fit(); });
    // An orderly end (a signal that asks for it too) leaves nothing on the
    // screen, also where the program ends by its signal, past destructors.
    if (QCoreApplication* application = QCoreApplication::instance())
      QObject::connect(application, &QCoreApplication::aboutToQuit, &ending_, [this] { hide(); });
  }

  ~X11ScreenCover() override { hide(); }

  // From here on a key or a click that nobody grabbed is the keeper's,
  // held by the server: nothing of this program has to act the moment a run
  // over the cover dies, so none reaches another window, whichever took the
  // focus meanwhile, however slow this program is to lock, or dead. A cover
  // that a copy of this program left goes once this one is over it and has
  // the focus; its keeper stays this one's.
  void show() override {
    if (window_ != XCB_NONE || !client_.connected()) return;
    const xcb_window_t left = leftCover(client_);
    createWindow();
    xcb_map_window(client_.connection(), window_);
    markCover(client_, window_);
    takeFocus();
    keepLooseInput();
    stacking_->follow(window_);
    if (left != XCB_NONE) endLeftCover(client_, left);
  }

  void lock() override {
    show();
    if (window_ == XCB_NONE) return;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(client_.connection(), window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    focus();
    locked_ = true;
    grab_.lock(window_);
  }

  void unlock() override {
    grab_.unlock();
    locked_ = false;
    focus();
  }

  // The box is made the first time the cover needs it: most covers never
  // ask, and what it loads (the font, the keymap) waits until then.
  void askPassword(const QString& message, std::function<void(const QString&)> onEntry) override {
    lock();
    if (window_ == XCB_NONE) return;
    if (!box_) box_ = std::make_unique<CoverPasswordBox>(client_.connection(), window_);
    box_->ask(message, std::move(onEntry), primaryMonitor(client_.connection(), client_.root()));
    client_.flush();
  }

  void hide() override {
    if (window_ == XCB_NONE) return;
    box_.reset();
    grab_.unlock();
    locked_ = false;
    stacking_->stop();
    unmarkCover(client_, window_);
    letLooseInputGo();
    xcb_destroy_window(client_.connection(), window_);
    window_ = XCB_NONE;
    giveFocusBack();
    client_.flush();
  }

  bool shown() const override { return window_ != XCB_NONE; }
  bool locked() const override { return locked_; }
  bool leftBehind() override { return window_ == XCB_NONE && leftCover(client_) != XCB_NONE; }

 private:
  void handle(const xcb_generic_event_t& event) {
    if (box_) box_->handle(event);
  }

  // This program holds the loose input itself only where no keeper can,
  // or once the keeper it started is gone.
  void keepLooseInput() {
    if (coverKeeperAlive(client_.connection(), client_.root())) return;
    keeper_ = startCoverKeeper();
    const int ended = keeper_ > 0 ? watchCoverKeeper(keeper_) : -1;
    if (ended >= 0) {
      keeperEnded_ = std::make_unique<QSocketNotifier>(ended, QSocketNotifier::Read);
      QObject::connect(keeperEnded_.get(), &QSocketNotifier::activated, [this] { keeperLost(); });
    }
    if (keeper_ < 0) catchHere();
  }

  void keeperLost() {
    stopWatchingKeeper();
    endCoverKeeper(keeper_);
    keeper_ = -1;
    forgetDeadKeeper(client_.connection(), client_.root());
    catchHere();
  }

  void catchHere() {
    catchingHere_ = true;
    catchLooseInput(client_.connection());
  }

  void stopWatchingKeeper() {
    if (!keeperEnded_) return;
    const int ended = static_cast<int>(keeperEnded_->socket());
    keeperEnded_.reset();
    ::close(ended);
  }

  // The keeper ends as the root's mark goes; one started here is waited for.
  void letLooseInputGo() {
    stopWatchingKeeper();
    endCoverKeeper(keeper_);
    keeper_ = -1;
    forgetDeadKeeper(client_.connection(), client_.root());
    if (catchingHere_) releaseLooseInput(client_.connection());
    catchingHere_ = false;
  }

  // Black over the root window's whole size, which spans every monitor
  // however the server joins them; the window manager leaves it alone.
  void createWindow() {
    xcb_connection_t* c = client_.connection();
    const xcb_screen_t* screen = screenOf(client_);
    window_ = xcb_generate_id(c);
    const xcb_cursor_t cursor = blankCursor(c, client_.root());
    const uint32_t values[] = {screen ? screen->black_pixel : 0, 1, cursor};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window_, client_.root(), 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT | XCB_CW_CURSOR, values);
    xcb_free_cursor(c, cursor);
    const QByteArray title = QByteArrayLiteral("Glimmerby screen cover");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<uint32_t>(title.size()), title.constData());
    // The keeper watches this program by it.
    const auto pid = static_cast<uint32_t>(::getpid());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window_, client_.atom(QStringLiteral("_NET_WM_PID")),
                        XCB_ATOM_CARDINAL, 32, 1, &pid);
    fit();
  }

  void fit() {
    if (window_ == XCB_NONE) return;
    xcb_connection_t* c = client_.connection();
    const XReply<xcb_get_geometry_reply_t> root =
        xreply(xcb_get_geometry_reply(c, xcb_get_geometry(c, client_.root()), nullptr));
    if (!root) return;
    const uint32_t values[] = {0, 0, root->width, root->height};
    xcb_configure_window(
        c, window_, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
        values);
    if (box_ && box_->shown()) box_->place(primaryMonitor(c, client_.root()));
    client_.flush();
  }

  void focus() {
    if (window_ == XCB_NONE) return;
    xcb_set_input_focus(client_.connection(), XCB_INPUT_FOCUS_PARENT, window_, XCB_CURRENT_TIME);
    client_.flush();
  }

  void takeFocus() {
    xcb_connection_t* c = client_.connection();
    const XReply<xcb_get_input_focus_reply_t> focused =
        xreply(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    if (focused && focused->focus != window_) previousFocus_ = focused->focus;
    focus();
  }

  // Only a window still viewable can have it; the focus stays as the cover's
  // going left it otherwise (on the root, or where a window manager put it).
  void giveFocusBack() {
    xcb_connection_t* c = client_.connection();
    const xcb_window_t previous = previousFocus_;
    previousFocus_ = XCB_NONE;
    if (previous == XCB_NONE || previous == XCB_INPUT_FOCUS_POINTER_ROOT) return;
    const XReply<xcb_get_window_attributes_reply_t> state =
        xreply(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, previous), nullptr));
    if (!state || state->map_state != XCB_MAP_STATE_VIEWABLE) return;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, previous, XCB_CURRENT_TIME);
  }

  XcbClient client_;
  QObject ending_;
  CoverGrab grab_;
  std::unique_ptr<CoverStacking> stacking_;
  xcb_window_t window_ = XCB_NONE;
  std::unique_ptr<CoverPasswordBox> box_;
  bool locked_ = false;
  xcb_window_t previousFocus_ = XCB_NONE;
  pid_t keeper_ = -1;
  std::unique_ptr<QSocketNotifier> keeperEnded_;
  bool catchingHere_ = false;
};

}  // namespace

std::unique_ptr<ScreenCover> makeX11ScreenCover() { return std::make_unique<X11ScreenCover>(); }

}  // namespace platform
