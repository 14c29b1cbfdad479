// SPDX-License-Identifier: GPL-3.0-or-later
#include <xcb/xinerama.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <memory>
#include <optional>

#include "platform/desktop/Monitors.h"
#include "platform/desktop/X11Connection.h"
#include "platform/desktop/XAnswers.h"

namespace platform {

namespace {

// The toolkit is not told of every change (Xinerama has no events), so the
// layout is also read again once a second.
constexpr int kPollMs = 1000;

struct Layout {
  QRect desktop;
  QRect primary;
  bool operator==(const Layout&) const = default;
};

QRect inToolkitPixels(const QRect& native) {
  const qreal ratio = qGuiApp->devicePixelRatio();
  return QRectF(QPointF(native.topLeft()) / ratio, QSizeF(native.size()) / ratio).toRect();
}

bool hasXinerama(xcb_connection_t* connection) {
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xinerama_id);
  return extension && extension->present;
}

// The heads in the toolkit's pixels, in Xinerama's order.
QList<QRect> headsFrom(const xcb_xinerama_query_screens_reply_t* screens) {
  if (!screens) return {};
  const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens);
  const int count = xcb_xinerama_query_screens_screen_info_length(screens);
  QList<QRect> heads;
  for (int i = 0; i < count; ++i) {
    heads.append(inToolkitPixels(QRect(info[i].x_org, info[i].y_org, info[i].width, info[i].height)));
  }
  return heads;
}

QList<QRect> xineramaHeads() {
  xcb_connection_t* connection = x11Connection();
  if (!connection || !hasXinerama(connection)) return {};
  const auto active = xreply(xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
  if (!active || !active->state) return {};
  const auto screens =
      xreply(xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr));
  return headsFrom(screens.get());
}

// The root window of an X server with one screen: it holds every monitor,
// and grows at once when the desktop does, before RandR tells of the new
// monitor. No root (XCB_NONE) with several screens.
xcb_window_t soleRoot(xcb_connection_t* connection) {
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  return screens.rem == 1 ? screens.data->root : XCB_NONE;
}

std::optional<QRect> rootFrom(const xcb_get_geometry_reply_t* geometry) {
  if (!geometry) return {};
  return inToolkitPixels(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
}

std::optional<QRect> rootWindow() {
  xcb_connection_t* connection = x11Connection();
  if (!connection || soleRoot(connection) == XCB_NONE) return {};
  const auto geometry =
      xreply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, soleRoot(connection)), nullptr));
  return rootFrom(geometry.get());
}

// The toolkit's screens, where Xinerama names no heads.
QList<QRect> toolkitScreens() {
  QList<QRect> places;
  if (!qGuiApp) return places;
  for (const QScreen* screen : QGuiApplication::screens()) places.append(screen->geometry());
  return places;
}

int overlap(const QRect& a, const QRect& b) {
  const QRect both = a.intersected(b);
  return both.isEmpty() ? 0 : both.width() * both.height();
}

// The toolkit knows the monitors from RandR, which may report one output
// where Xinerama joins several X screens; so the desktop takes in every head
// and the root window, and the primary monitor is the head that the
// toolkit's primary screen covers most (the first on a tie, as Xinerama
// lists screen 0 first).
Layout layoutOf(const QList<QRect>& monitors, const std::optional<QRect>& root) {
  QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return {};
  Layout layout{screen->virtualGeometry(), screen->geometry()};
  const QRect* primary = nullptr;
  for (const QRect& monitor : monitors) {
    layout.desktop = layout.desktop.united(monitor);
    if (!primary || overlap(monitor, screen->geometry()) > overlap(*primary, screen->geometry())) primary = &monitor;
  }
  if (primary) layout.primary = *primary;
  if (root) layout.desktop = layout.desktop.united(*root);
  return layout;
}

Layout readLayout() { return layoutOf(monitorPlaces(), rootWindow()); }

class DesktopMonitors : public Monitors {
 public:
  DesktopMonitors() {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { poll(); });
  }

  QRect desktop() override { return current().desktop; }
  QRect primary() override { return current().primary; }

 private:
  // Read once, then kept up to date by the toolkit's reports and the poll.
  const Layout& current() {
    if (!watching_ && qGuiApp) watch();
    if (!read_) {
      layout_ = readLayout();
      read_ = true;
    }
    return layout_;
  }

  void watch() {
    watching_ = true;
    QObject::connect(qGuiApp, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
      watchScreen(screen);
      refresh();
    });
    QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, this, [this] { refresh(); });
    QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, [this] { refresh(); });
    for (QScreen* screen : QGuiApplication::screens()) watchScreen(screen);
    poll_.start();
  }

  void watchScreen(QScreen* screen) {
    QObject::connect(screen, &QScreen::geometryChanged, this, [this] { refresh(); });
    QObject::connect(screen, &QScreen::virtualGeometryChanged, this, [this] { refresh(); });
  }

  void refresh() { take(readLayout()); }

  void take(const Layout& now) {
    read_ = true;
    if (now == layout_) return;
    layout_ = now;
    Q_EMIT changed();
  }

  // Without an X server the layout is the toolkit's, read at once. The
  // questions go out together and the layout is taken once every answer is
  // in, while the program goes on.
  void poll() {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return refresh();
    if (answers_.waiting()) return;
    asked_ = {};
    if (hasXinerama(connection)) {
      answers_.ask<xcb_xinerama_is_active_reply_t>(
          connection, xcb_xinerama_is_active(connection),
          [this](const xcb_xinerama_is_active_reply_t* active) { asked_.xinerama = active && active->state; });
      answers_.ask<xcb_xinerama_query_screens_reply_t>(
          connection, xcb_xinerama_query_screens(connection),
          [this](const xcb_xinerama_query_screens_reply_t* screens) { asked_.heads = headsFrom(screens); });
    }
    if (soleRoot(connection) != XCB_NONE) {
      answers_.ask<xcb_get_geometry_reply_t>(
          connection, xcb_get_geometry(connection, soleRoot(connection)),
          [this](const xcb_get_geometry_reply_t* geometry) { asked_.root = rootFrom(geometry); });
    }
    answers_.whenAnswered([this] {
      const QList<QRect> heads = asked_.xinerama ? asked_.heads : QList<QRect>();
      take(layoutOf(heads.isEmpty() ? toolkitScreens() : heads, asked_.root));
    });
  }

  Layout layout_;
  bool read_ = false;
  bool watching_ = false;
  QTimer poll_;
  struct {
    bool xinerama = false;
    QList<QRect> heads;
    std::optional<QRect> root;
  } asked_;
  XAnswers answers_;
};

}  // namespace

std::unique_ptr<Monitors> makeDesktopMonitors() { return std::make_unique<DesktopMonitors>(); }

QList<QRect> monitorPlaces() {
  const QList<QRect> places = xineramaHeads();
  return places.isEmpty() ? toolkitScreens() : places;
}

}  // namespace platform
