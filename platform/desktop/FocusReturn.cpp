// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/FocusReturn.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <algorithm>

#include "platform/desktop/X11Connection.h"

namespace platform {

namespace {

// A frame or a dialog; not a menu, a list that drops down or a tooltip.
bool isTopLevelWindow(QObject* object) {
  if (!object->isWidgetType()) return false;
  auto* widget = static_cast<QWidget*>(object);
  return widget->isWindow() && (widget->windowType() == Qt::Window || widget->windowType() == Qt::Dialog);
}

// The X server's focus on no window: none, the pointer's root, or a root,
// where it goes back to when a focused window of another program is gone.
bool focusIsNowhere() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return false;
  const XReply<xcb_get_input_focus_reply_t> focus =
      xreply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (!focus) return false;
  if (focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
  for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(connection)); screen.rem; xcb_screen_next(&screen)) {
    if (screen.data->root == focus->focus) return true;
  }
  return false;
}

// The server lets go of an ended program's windows when it sees its
// connection close, which may come a moment after the end is seen here.
constexpr int kServerLetGoMs = 250;

}  // namespace

FocusReturn::FocusReturn(std::function<WindowRole(QWidget*)> roleOf) : roleOf_(std::move(roleOf)) {}

bool FocusReturn::eventFilter(QObject* watched, QEvent* event) {
  const QEvent::Type type = event->type();
  if (type == QEvent::WindowActivate && isTopLevelWindow(watched)) lastActive_ = static_cast<QWidget*>(watched);
  // A window the window manager minimises is hidden without closing.
  if ((type == QEvent::Show || (type == QEvent::Hide && !event->spontaneous())) && isTopLevelWindow(watched)) {
    auto* window = static_cast<QWidget*>(watched);
    type == QEvent::Show ? shown(window) : hidden(window);
  }
  return false;
}

// A window shown just after a box closed may find no window active yet: the
// focus given back is still on its way from the X server. The window that
// had it last, or was given it back, then counts.
void FocusReturn::shown(QWidget* window) {
  std::erase_if(openers_, [window](const auto& entry) { return !entry.first || entry.first == window; });
  QWidget* active = QApplication::activeWindow();
  if (!active && lastActive_ && lastActive_->isVisible()) active = lastActive_;
  if (active && active != window) openers_.emplace_back(window, active);
}

void FocusReturn::hidden(QWidget* window) {
  QWidget* active = QApplication::activeWindow();
  if (active && active != window) return;
  QWidget* opener = openerOf(window);
  if (!opener || roleOf_(opener) != WindowRole::Managed || saverWindowShown()) return;
  opener->raise();
  opener->activateWindow();
  lastActive_ = opener;
}

void FocusReturn::startedProgramEnded() {
  QTimer::singleShot(kServerLetGoMs, this, [this] {
    if (QApplication::activeWindow() || !lastActive_ || !lastActive_->isVisible() || !focusIsNowhere()) return;
    giveBack();
  });
}

// The server takes the focus from a program only with a time after its last
// change of the focus, which the other program's end has just made: the
// request carries the server's own time instead of the last event's.
void FocusReturn::giveBack() {
  if (roleOf_(lastActive_) != WindowRole::Managed || saverWindowShown()) return;
  lastActive_->raise();
  if (xcb_connection_t* connection = x11Connection()) {
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(lastActive_->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
  }
  lastActive_->activateWindow();
}

QWidget* FocusReturn::openerOf(QWidget* window) {
  std::vector<QWidget*> seen{window};
  for (QWidget* current = window;;) {
    auto found = std::find_if(openers_.begin(), openers_.end(),
                              [current](const auto& entry) { return entry.first == current; });
    if (found == openers_.end() || !found->second) return nullptr;
    current = found->second;
    if (std::find(seen.begin(), seen.end(), current) != seen.end()) return nullptr;
    if (current->isVisible()) return current;
    seen.push_back(current);
  }
}

bool FocusReturn::saverWindowShown() {
  const QWidgetList windows = QApplication::topLevelWidgets();
  return std::any_of(windows.begin(), windows.end(),
                     [this](QWidget* window) { return window->isVisible() && runsTheSaver(roleOf_(window)); });
}

}  // namespace platform
