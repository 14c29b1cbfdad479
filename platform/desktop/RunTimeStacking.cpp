// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/desktop/RunTimeStacking.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QRect>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/desktop/StackOrder.h"
#include "platform/desktop/WindowOwner.h"
#include "platform/desktop/X11Connection.h"

namespace platform {

namespace {

// Checks also run this often, for what no report told of.
constexpr int kPeriodMs = 1000;
// Put back below the backdrop this often, another program's window is said
// in the log to keep raising itself.
constexpr int kRaisesToTell = 10;

// The window an event of the root's children or of the focus concerns is its
// first field after the sequence number (the parent, for a window created).
std::uint32_t eventWindow(const xcb_generic_event_t* event) {
  std::uint32_t window = 0;
  std::memcpy(&window, reinterpret_cast<const char*>(event) + 4, sizeof window);
  return window;
}

bool tellsOfChildren(std::uint8_t type) {
  switch (type) {
    case XCB_CREATE_NOTIFY:
    case XCB_DESTROY_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_MAP_NOTIFY:
    case XCB_REPARENT_NOTIFY:
    case XCB_CONFIGURE_NOTIFY:
    case XCB_CIRCULATE_NOTIFY:
      return true;
    default:
      return false;
  }
}

std::uint32_t idOf(const QWidget* window) { return static_cast<std::uint32_t>(window->winId()); }

void apply(xcb_connection_t* connection, const Restack& request) {
  const std::uint32_t mode = request.above ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW;
  if (request.sibling == 0) {
    xcb_configure_window(connection, request.window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
  } else {
    const std::uint32_t values[] = {request.sibling, mode};
    xcb_configure_window(connection, request.window, XCB_CONFIG_WINDOW_SIBLING | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
  }
}

// Only what can be seen counts: a mapped window that draws, on the screen
// (a window manager keeps windows of its own mapped off the screen, at the
// top of its stack).
bool shows(const xcb_get_window_attributes_reply_t* state, const xcb_get_geometry_reply_t* geometry,
           const QRect& screen) {
  if (!state || !geometry || state->map_state != XCB_MAP_STATE_VIEWABLE) return false;
  if (state->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) return false;
  return screen.intersects(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
}

}  // namespace

RunTimeStacking::RunTimeStacking(std::function<bool(std::int64_t pid)> startedHere)
    : startedHere_(std::move(startedHere)) {
  soon_.setSingleShot(true);
  soon_.setInterval(0);
  period_.setInterval(kPeriodMs);
  QObject::connect(&soon_, &QTimer::timeout, this, [this] { check(); });
  QObject::connect(&period_, &QTimer::timeout, this, [this] { changed(); });
}

RunTimeStacking::~RunTimeStacking() {
  if (filtering_ && QCoreApplication::instance()) QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Without the window manager the window has no frame; the window base draws
// what the person needs of one.
void RunTimeStacking::adopt(QWidget* window, WindowRole role) {
  if (!window || !runsTheSaver(role)) return;
  window->setWindowFlags(window->windowFlags() | Qt::FramelessWindowHint | Qt::BypassWindowManagerHint);
  kept_.push_back({window, role, 0});
  window->installEventFilter(this);
  if (!filtering_ && QCoreApplication::instance()) {
    QCoreApplication::instance()->installNativeEventFilter(this);
    filtering_ = true;
  }
}

WindowRole RunTimeStacking::roleOf(const QWidget* window) const {
  for (const Kept& kept : kept_) {
    if (kept.window == window) return kept.role;
  }
  return WindowRole::Managed;
}

void RunTimeStacking::bringToFront(QWidget* window) {
  for (Kept& kept : kept_) {
    if (kept.window != window) continue;
    kept.front = ++fronts_;
    if (kept.role == WindowRole::Backdrop) backdropToFront_ = true;
    fillByServer(window);
    changed();
    return;
  }
}

void RunTimeStacking::keepInPlace() {
  if (changed_) soon_.start();
}

void RunTimeStacking::changed() {
  changed_ = true;
  soon_.start();
}

bool RunTimeStacking::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) bringToFront(static_cast<QWidget*>(watched));
  if (event->type() == QEvent::Hide) {
    changed();
    const bool lastGone = std::none_of(kept_.begin(), kept_.end(), [watched](const Kept& kept) {
      return kept.window && kept.window != watched && kept.window->isVisible();
    });
    if (lastGone) giveFocusBack();
  }
  return false;
}

bool RunTimeStacking::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/) {
  if (root_ == 0 || eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  const std::uint8_t type = event->response_type & 0x7f;
  if (tellsOfChildren(type) && eventWindow(event) == root_) {
    if (type == XCB_CREATE_NOTIFY) forget(reinterpret_cast<const xcb_create_notify_event_t*>(event)->window);
    if (type == XCB_DESTROY_NOTIFY) forget(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
    if (type == XCB_CONFIGURE_NOTIFY) {
      putBackBelow(reinterpret_cast<const xcb_configure_notify_event_t*>(event)->window);
    }
    changed();
  }
  if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT) changed();
  return false;
}

// The root's children come and go, move and restack under the program's
// own selection, added to what Qt selects there.
void RunTimeStacking::watchRoot(std::uint32_t window) {
  xcb_connection_t* connection = x11Connection();
  const auto parents = xreply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
  if (!parents) return;
  const auto attributes =
      xreply(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, parents->root), nullptr));
  if (!attributes) return;
  const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(connection, parents->root, XCB_CW_EVENT_MASK, &mask);
  root_ = parents->root;
}

void RunTimeStacking::check() {
  std::erase_if(kept_, [](const Kept& kept) { return kept.window.isNull(); });
  const std::vector<const Kept*> windows = shown();
  if (windows.empty()) {
    period_.stop();
    return;
  }
  if (!period_.isActive()) period_.start();
  changed_ = false;
  if (x11Connection()) {
    checkOnX(windows);
  } else {
    checkInToolkit(windows);
  }
}

std::vector<const RunTimeStacking::Kept*> RunTimeStacking::shown() {
  std::vector<const Kept*> windows;
  for (const Kept& kept : kept_) {
    if (kept.window->isVisible()) windows.push_back(&kept);
  }
  return windows;
}

const RunTimeStacking::Kept* RunTimeStacking::focusTarget(const std::vector<const Kept*>& windows,
                                                          QWidget* focused) const {
  const Kept* target = nullptr;
  for (const Kept* kept : windows) {
    if (takesKeyboardFocus(kept->role) && (!target || kept->front > target->front)) target = kept;
  }
  if (target || !focused || roleOf(focused->window()) != WindowRole::Managed) return target;
  // The keys are the run's: with no dialog of the run up, this program's own
  // ordinary window (the configuration dialog under a test run, which a
  // window manager focuses again when a dialog of the run closes) gives the
  // focus up to the blank screen. Another program's window keeps it: the
  // grab sends its keys to the run anyway.
  for (const Kept* kept : windows) {
    if (kept->role == WindowRole::Backdrop) return kept;
  }
  return nullptr;
}

// One round trip: the root's children from the bottom up, their map states
// and places, and the focus, asked for together. Windows of another program
// that were there when the backdrop was last brought to the front are noted.
std::vector<StackedWindow> RunTimeStacking::readStack(const std::vector<const Kept*>& windows,
                                                      std::uint32_t* focus) {
  xcb_connection_t* connection = x11Connection();
  const auto treeCookie = xcb_query_tree(connection, root_);
  const auto focusCookie = xcb_get_input_focus(connection);
  const auto rootCookie = xcb_get_geometry(connection, root_);
  const auto tree = xreply(xcb_query_tree_reply(connection, treeCookie, nullptr));
  const auto focused = xreply(xcb_get_input_focus_reply(connection, focusCookie, nullptr));
  const auto rootGeometry = xreply(xcb_get_geometry_reply(connection, rootCookie, nullptr));
  if (!tree || !rootGeometry) return {};
  *focus = focused ? focused->focus : XCB_NONE;
  const QRect screen(0, 0, rootGeometry->width, rootGeometry->height);
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  const int count = xcb_query_tree_children_length(tree.get());
  std::vector<xcb_get_window_attributes_cookie_t> attributes;
  std::vector<xcb_get_geometry_cookie_t> geometries;
  attributes.reserve(count);
  geometries.reserve(count);
  for (int i = 0; i < count; ++i) {
    attributes.push_back(xcb_get_window_attributes(connection, children[i]));
    geometries.push_back(xcb_get_geometry(connection, children[i]));
  }

  const bool snapshot = backdropToFront_;
  if (snapshot) earlier_.clear();
  std::vector<StackedWindow> stack;
  stack.reserve(count);
  for (int i = 0; i < count; ++i) {
    const auto state = xreply(xcb_get_window_attributes_reply(connection, attributes[i], nullptr));
    const auto geometry = xreply(xcb_get_geometry_reply(connection, geometries[i], nullptr));
    StackedWindow entry{children[i], shows(state.get(), geometry.get(), screen), std::nullopt, false};
    for (const Kept* kept : windows) {
      if (idOf(kept->window) == children[i]) entry.role = kept->role;
    }
    if (!entry.role && snapshot) earlier_.insert(children[i]);
    entry.cameLater = !entry.role && !earlier_.contains(children[i]) && ofTheSaverUnderneath(children[i]);
    if (entry.role == WindowRole::Backdrop && entry.mapped) backdropToFront_ = false;
    stack.push_back(entry);
  }
  return stack;
}

void RunTimeStacking::checkOnX(const std::vector<const Kept*>& windows) {
  if (!root_) watchRoot(idOf(windows.front()->window));
  if (!root_) return;
  xcb_connection_t* connection = x11Connection();
  std::uint32_t focus = XCB_NONE;
  const std::vector<StackedWindow> stack = readStack(windows, &focus);
  noteFocusBefore(focus);
  noteRaisedAbove(stack);
  for (const Restack& request : restackFor(stack)) apply(connection, request);

  // The focus can only go to a window on the screen.
  const Kept* target = focusTarget(windows, QWidget::find(focus));
  const bool targetMapped = target && std::any_of(stack.begin(), stack.end(), [&](const StackedWindow& w) {
    return w.mapped && w.id == idOf(target->window);
  });
  if (targetMapped && focus != idOf(target->window)) {
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, idOf(target->window), XCB_CURRENT_TIME);
  }
  xcb_flush(connection);
}

// Once found, a window stays the saver's; a window manager's frame is asked
// again until the window it frames is in it. A server that cannot tell who
// made a window leaves every other program's window below the backdrop.
bool RunTimeStacking::ofTheSaverUnderneath(std::uint32_t window) {
  if (saverUnderneath_.contains(window)) return true;
  xcb_connection_t* connection = x11Connection();
  if (!serverTellsWindowOwners(connection)) {
    static const bool told = [] {
      std::fprintf(stderr,
                   "glimmerby: the X server does not tell which program made a window (no X-Resource 1.2); "
                   "every other program's window, the saver underneath's too, is kept below the screen\n");
      return true;
    }();
    return !told;
  }
  bool ours = madeByTheSaverUnderneath(window);
  if (!ours) {
    const auto tree = xreply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    const xcb_window_t* children = tree ? xcb_query_tree_children(tree.get()) : nullptr;
    const int count = tree ? xcb_query_tree_children_length(tree.get()) : 0;
    for (int i = 0; i < count && !ours; ++i) ours = madeByTheSaverUnderneath(children[i]);
  }
  if (ours) {
    saverUnderneath_.insert(window);
    foreign_.remove(window);
  } else {
    foreign_.insert(window);
  }
  return ours;
}

bool RunTimeStacking::applicationWindow(std::uint32_t window) {
  if (window == XCB_NONE || window == XCB_INPUT_FOCUS_POINTER_ROOT || window == root_ || QWidget::find(window)) {
    return false;
  }
  xcb_connection_t* connection = x11Connection();
  const auto state =
      xreply(xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
  return state && state->map_state == XCB_MAP_STATE_VIEWABLE && !state->override_redirect &&
         !madeByTheSaverUnderneath(window);
}

void RunTimeStacking::noteFocusBefore(std::uint32_t focus) {
  if (focus == focusSeen_) return;
  focusSeen_ = focus;
  if (applicationWindow(focus)) focusBefore_ = focus;
}

// Straight to the server with its own time: the focus may have changed
// since the last event this program saw.
void RunTimeStacking::giveFocusBack() {
  xcb_connection_t* connection = x11Connection();
  const std::uint32_t window = std::exchange(focusBefore_, 0);
  focusSeen_ = 0;
  if (!connection || window == 0) return;
  const auto focused = xreply(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
  if (!focused || applicationWindow(focused->focus) || !applicationWindow(window)) return;
  xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, window, XCB_CURRENT_TIME);
  xcb_flush(connection);
}

void RunTimeStacking::forget(std::uint32_t window) {
  earlier_.remove(window);
  saverUnderneath_.remove(window);
  foreign_.remove(window);
  raisedAbove_.remove(window);
}

void RunTimeStacking::putBackBelow(std::uint32_t window) {
  if (!foreign_.contains(window)) return;
  for (const Kept& kept : kept_) {
    if (kept.role != WindowRole::Backdrop || kept.window.isNull() || !kept.window->isVisible()) continue;
    apply(x11Connection(), {window, idOf(kept.window), false});
    xcb_flush(x11Connection());
    tellOfRaiser(window);
    return;
  }
}

void RunTimeStacking::tellOfRaiser(std::uint32_t window) {
  if (++raisedAbove_[window] != kRaisesToTell) return;
  const std::optional<std::int64_t> owner = windowOwner(x11Connection(), window);
  std::fprintf(stderr,
               "glimmerby: window 0x%x of another program (process %lld) keeps raising itself above the screen; "
               "X lets it, so each time it is put back below at once\n",
               window, static_cast<long long>(owner.value_or(0)));
}

void RunTimeStacking::fillByServer(QWidget* window) {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return;
  const std::uint32_t pixel = window->palette().color(QPalette::Window).rgb() & 0xffffff;
  xcb_change_window_attributes(connection, idOf(window), XCB_CW_BACK_PIXEL, &pixel);
}

bool RunTimeStacking::madeByTheSaverUnderneath(std::uint32_t window) {
  const std::optional<std::int64_t> owner = windowOwner(x11Connection(), window);
  return owner && startedHere_ && startedHere_(*owner);
}

// Above the backdrop, a window of another program that neither came with
// the saver underneath nor was there before is one that raised itself.
void RunTimeStacking::noteRaisedAbove(const std::vector<StackedWindow>& stack) {
  bool overBackdrop = false;
  for (const StackedWindow& window : stack) {
    if (window.role == WindowRole::Backdrop && window.mapped) overBackdrop = true;
    if (overBackdrop && !window.role && !window.cameLater && window.mapped) tellOfRaiser(window.id);
  }
}

// Without an X server (the offscreen platform) there is no stacking to keep,
// and the toolkit's activation stands in for the focus.
void RunTimeStacking::checkInToolkit(const std::vector<const Kept*>& windows) {
  const Kept* target = focusTarget(windows, QApplication::activeWindow());
  if (target && !target->window->isActiveWindow()) target->window->activateWindow();
}

}  // namespace platform
