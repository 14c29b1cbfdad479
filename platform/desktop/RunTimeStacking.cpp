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
bool draws(const xcb_get_window_attributes_reply_t* state) {
  return state && state->map_state == XCB_MAP_STATE_VIEWABLE && state->_class == XCB_WINDOW_CLASS_INPUT_OUTPUT;
}

bool onScreen(const xcb_get_geometry_reply_t* geometry, const QRect& screen) {
  return geometry && screen.intersects(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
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
    if (kept.role == WindowRole::Backdrop) {
      backdropToFront_ = true;
      ++backdropFronts_;
    }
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

// A check asked for while a reading is out follows it.
void RunTimeStacking::check() {
  if (readingOut_) return;
  std::erase_if(kept_, [](const Kept& kept) { return kept.window.isNull(); });
  const std::vector<const Kept*> windows = shown();
  if (windows.empty()) {
    period_.stop();
    return;
  }
  if (!period_.isActive()) period_.start();
  changed_ = false;
  if (!x11Connection()) return checkInToolkit(windows);
  if (!root_) watchRoot(idOf(windows.front()->window));
  if (root_) readStack(windows);
}

std::vector<const RunTimeStacking::Kept*> RunTimeStacking::shown() {
  std::vector<const Kept*> windows;
  for (const Kept& kept : kept_) {
    if (kept.window && kept.window->isVisible()) windows.push_back(&kept);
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

// The root's children from the bottom up, their map states and places, and
// the focus. Windows of another program that were there when the backdrop
// was last brought to the front are noted.
void RunTimeStacking::readStack(const std::vector<const Kept*>& windows) {
  xcb_connection_t* connection = x11Connection();
  reading_ = {};
  reading_.snapshot = backdropToFront_;
  reading_.backdropFronts = backdropFronts_;
  answers_.ask<xcb_query_tree_reply_t>(connection, xcb_query_tree(connection, root_),
                                       [this](const xcb_query_tree_reply_t* tree) { takeTree(tree); });
  answers_.ask<xcb_get_input_focus_reply_t>(connection, xcb_get_input_focus(connection),
                                            [this](const xcb_get_input_focus_reply_t* focused) { takeFocus(focused); });
  answers_.ask<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, root_),
                                         [this](const xcb_get_geometry_reply_t* root) {
                                           reading_.complete = reading_.complete && root;
                                           if (root) reading_.screen = QRect(0, 0, root->width, root->height);
                                         });
  for (const Kept* kept : windows) reading_.kept.push_back({idOf(kept->window), false, kept->role, false});
  readingOut_ = true;
  answers_.whenAnswered([this] { putInPlace(); });
}

// Each child that is one of this program's shown windows takes its role.
void RunTimeStacking::takeTree(const xcb_query_tree_reply_t* tree) {
  if (!tree) return;
  reading_.complete = true;
  xcb_connection_t* connection = x11Connection();
  const xcb_window_t* children = xcb_query_tree_children(tree);
  const int count = xcb_query_tree_children_length(tree);
  if (reading_.snapshot) earlier_.clear();
  reading_.stack.reserve(count);
  reading_.draws.assign(count, false);
  for (int i = 0; i < count; ++i) {
    StackedWindow entry{children[i], false, std::nullopt, false};
    for (const StackedWindow& kept : reading_.kept) {
      if (kept.id == children[i]) entry.role = kept.role;
    }
    reading_.stack.push_back(entry);
    const std::size_t place = reading_.stack.size() - 1;
    answers_.ask<xcb_get_window_attributes_reply_t>(
        connection, xcb_get_window_attributes(connection, children[i]),
        [this, place](const xcb_get_window_attributes_reply_t* state) { reading_.draws[place] = draws(state); });
    answers_.ask<xcb_get_geometry_reply_t>(connection, xcb_get_geometry(connection, children[i]),
                                           [this, place](const xcb_get_geometry_reply_t* geometry) {
                                             reading_.stack[place].mapped =
                                                 reading_.draws[place] && onScreen(geometry, reading_.screen);
                                           });
    if (entry.role) continue;
    if (reading_.snapshot) earlier_.insert(children[i]);
    if (!earlier_.contains(children[i])) askIfOfTheSaverUnderneath(place);
  }
}

// Whether the focus is on an ordinary window of another program is asked
// only when the focus moved since the last reading.
void RunTimeStacking::takeFocus(const xcb_get_input_focus_reply_t* focused) {
  const std::uint32_t focus = focused ? focused->focus : XCB_NONE;
  reading_.focus = focus;
  if (focus == focusSeen_ || focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus == root_ ||
      QWidget::find(focus)) {
    return;
  }
  xcb_connection_t* connection = x11Connection();
  answers_.ask<xcb_get_window_attributes_reply_t>(
      connection, xcb_get_window_attributes(connection, focus), [this](const xcb_get_window_attributes_reply_t* state) {
        reading_.focusOfAnApplication =
            state && state->map_state == XCB_MAP_STATE_VIEWABLE && !state->override_redirect;
      });
  if (!serverTellsWindowOwners(connection)) return;
  answers_.ask<xcb_res_query_client_ids_reply_t>(
      connection, askWindowOwner(connection, focus), [this](const xcb_res_query_client_ids_reply_t* owner) {
        if (madeByTheSaverUnderneath(owner)) reading_.focusOfAnApplication = false;
      });
}

void RunTimeStacking::putInPlace() {
  readingOut_ = false;
  const std::vector<const Kept*> windows = shown();
  if (reading_.complete && !windows.empty()) {
    xcb_connection_t* connection = x11Connection();
    const std::vector<StackedWindow>& stack = reading_.stack;
    const bool backdropUp = std::any_of(stack.begin(), stack.end(), [](const StackedWindow& window) {
      return window.role == WindowRole::Backdrop && window.mapped;
    });
    if (reading_.snapshot && backdropUp && reading_.backdropFronts == backdropFronts_) backdropToFront_ = false;
    noteFocusBefore();
    noteRaisedAbove(stack);
    for (const Restack& request : restackFor(stack)) apply(connection, request);

    // The focus can only go to a window on the screen.
    const Kept* target = focusTarget(windows, QWidget::find(reading_.focus));
    const bool targetMapped = target && std::any_of(stack.begin(), stack.end(), [&](const StackedWindow& w) {
      return w.mapped && w.id == idOf(target->window);
    });
    if (targetMapped && reading_.focus != idOf(target->window)) {
      xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, idOf(target->window), XCB_CURRENT_TIME);
    }
    xcb_flush(connection);
  }
  if (changed_) soon_.start();
}

// Once found, a window stays the saver's; a window manager's frame is asked
// again until the window it frames is in it. A server that cannot tell who
// made a window leaves every other program's window below the backdrop.
void RunTimeStacking::askIfOfTheSaverUnderneath(std::size_t place) {
  const std::uint32_t window = reading_.stack[place].id;
  if (saverUnderneath_.contains(window)) {
    reading_.stack[place].cameLater = true;
    return;
  }
  xcb_connection_t* connection = x11Connection();
  if (!serverTellsWindowOwners(connection)) {
    static const bool told [[maybe_unused]] = [] {
      std::fprintf(stderr,
                   "glimmerby: the X server does not tell which program made a window (no X-Resource 1.2); "
                   "every other program's window, the saver underneath's too, is kept below the screen\n");
      return true;
    }();
    return;
  }
  answers_.ask<xcb_res_query_client_ids_reply_t>(
      connection, askWindowOwner(connection, window), [this, place, window](const xcb_res_query_client_ids_reply_t* owner) {
        if (madeByTheSaverUnderneath(owner)) return takeAsTheSaverUnderneaths(place);
        xcb_connection_t* connection = x11Connection();
        answers_.ask<xcb_query_tree_reply_t>(
            connection, xcb_query_tree(connection, window),
            [this, place](const xcb_query_tree_reply_t* frame) { askIfInItsFrame(place, frame); });
      });
}

// Another program's window, unless one the frame holds is the saver's.
void RunTimeStacking::askIfInItsFrame(std::size_t place, const xcb_query_tree_reply_t* frame) {
  const std::uint32_t window = reading_.stack[place].id;
  foreign_.insert(window);
  xcb_connection_t* connection = x11Connection();
  const xcb_window_t* children = frame ? xcb_query_tree_children(frame) : nullptr;
  const int count = frame ? xcb_query_tree_children_length(frame) : 0;
  for (int i = 0; i < count; ++i) {
    answers_.ask<xcb_res_query_client_ids_reply_t>(
        connection, askWindowOwner(connection, children[i]), [this, place](const xcb_res_query_client_ids_reply_t* owner) {
          if (madeByTheSaverUnderneath(owner)) takeAsTheSaverUnderneaths(place);
        });
  }
}

void RunTimeStacking::takeAsTheSaverUnderneaths(std::size_t place) {
  StackedWindow& entry = reading_.stack[place];
  entry.cameLater = true;
  saverUnderneath_.insert(entry.id);
  foreign_.remove(entry.id);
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

void RunTimeStacking::noteFocusBefore() {
  if (reading_.focus == focusSeen_) return;
  focusSeen_ = reading_.focus;
  if (reading_.focusOfAnApplication) focusBefore_ = reading_.focus;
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
  xcb_connection_t* connection = x11Connection();
  const auto tell = [window](const xcb_res_query_client_ids_reply_t* reply) {
    std::fprintf(stderr,
                 "glimmerby: window 0x%x of another program (process %lld) keeps raising itself above the screen; "
                 "X lets it, so each time it is put back below at once\n",
                 window, static_cast<long long>(ownerFrom(reply).value_or(0)));
  };
  if (!serverTellsWindowOwners(connection)) return tell(nullptr);
  answers_.ask<xcb_res_query_client_ids_reply_t>(connection, askWindowOwner(connection, window), tell);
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

bool RunTimeStacking::madeByTheSaverUnderneath(const xcb_res_query_client_ids_reply_t* reply) {
  const std::optional<std::int64_t> owner = ownerFrom(reply);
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
