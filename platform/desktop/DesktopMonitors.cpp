#include <xcb/xinerama.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <vector>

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

// The heads in the toolkit's pixels, the primary one first; none without
// Xinerama.
std::vector<QRect> xineramaHeads() {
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
  const qreal ratio = qGuiApp->devicePixelRatio();
  std::vector<QRect> heads;
  for (int i = 0; i < count; ++i) {
    const QRect native(info[i].x_org, info[i].y_org, info[i].width, info[i].height);
    heads.push_back(QRectF(QPointF(native.topLeft()) / ratio, QSizeF(native.size()) / ratio).toRect());
  }
  return heads;
}

Layout readLayout() {
  if (!qGuiApp || !QGuiApplication::primaryScreen()) return {};
  const std::vector<QRect> heads = xineramaHeads();
  if (heads.empty()) {
    QScreen* primary = QGuiApplication::primaryScreen();
    return {primary->virtualGeometry(), primary->geometry()};
  }
  QRect desktop;
  for (const QRect& head : heads) desktop = desktop.united(head);
  return {desktop, heads.front()};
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

}  // namespace platform
