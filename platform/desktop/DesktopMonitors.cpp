#include <xcb/xinerama.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <optional>

#include "platform/desktop/Monitors.h"
#include "platform/desktop/X11Connection.h"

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

// The heads in the toolkit's pixels, in Xinerama's order; none without
// Xinerama.
QList<QRect> xineramaHeads() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return {};
  const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_xinerama_id);
  if (!extension || !extension->present) return {};
  const auto active = xreply(xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr));
  if (!active || !active->state) return {};
  const auto screens =
      xreply(xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr));
  if (!screens) return {};
  const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens.get());
  const int count = xcb_xinerama_query_screens_screen_info_length(screens.get());
  QList<QRect> heads;
  for (int i = 0; i < count; ++i) {
    heads.append(inToolkitPixels(QRect(info[i].x_org, info[i].y_org, info[i].width, info[i].height)));
  }
  return heads;
}

// The root window of an X server with one screen: it holds every monitor,
// and grows at once when the desktop does, before RandR tells of the new
// monitor.
std::optional<QRect> rootWindow() {
  xcb_connection_t* connection = x11Connection();
  if (!connection) return {};
  const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
  if (screens.rem != 1) return {};
  const auto geometry =
      xreply(xcb_get_geometry_reply(connection, xcb_get_geometry(connection, screens.data->root), nullptr));
  if (!geometry) return {};
  return inToolkitPixels(QRect(geometry->x, geometry->y, geometry->width, geometry->height));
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
Layout readLayout() {
  QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return {};
  Layout layout{screen->virtualGeometry(), screen->geometry()};
  const QList<QRect> monitors = monitorPlaces();
  const QRect* primary = nullptr;
  for (const QRect& monitor : monitors) {
    layout.desktop = layout.desktop.united(monitor);
    if (!primary || overlap(monitor, screen->geometry()) > overlap(*primary, screen->geometry())) primary = &monitor;
  }
  if (primary) layout.primary = *primary;
  if (const std::optional<QRect> root = rootWindow()) layout.desktop = layout.desktop.united(*root);
  return layout;
}

class DesktopMonitors : public Monitors {
 public:
  DesktopMonitors() {
    poll_.setInterval(kPollMs);
    QObject::connect(&poll_, &QTimer::timeout, this, [this] { refresh(); });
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

  void refresh() {
    const Layout now = readLayout();
    read_ = true;
    if (now == layout_) return;
    layout_ = now;
    Q_EMIT changed();
  }

  Layout layout_;
  bool read_ = false;
  bool watching_ = false;
  QTimer poll_;
};

}  // namespace

std::unique_ptr<Monitors> makeDesktopMonitors() { return std::make_unique<DesktopMonitors>(); }

QList<QRect> monitorPlaces() {
  QList<QRect> places = xineramaHeads();
  if (!places.isEmpty() || !qGuiApp) return places;
  for (const QScreen* screen : QGuiApplication::screens()) places.append(screen->geometry());
  return places;
}

}  // namespace platform
