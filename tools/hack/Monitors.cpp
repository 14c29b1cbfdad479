#include "tools/hack/Monitors.h"

#include <xcb/xinerama.h>

#include <QGuiApplication>
#include <QScreen>
#include <cstdlib>
#include <memory>

namespace hack {

namespace {

template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

QList<QRect> xineramaHeads(xcb_connection_t* connection) {
  QList<QRect> heads;
  const ReplyPtr<xcb_xinerama_is_active_reply_t> active(
      xcb_xinerama_is_active_reply(connection, xcb_xinerama_is_active(connection), nullptr), &std::free);
  if (!active || !active->state) return heads;
  const ReplyPtr<xcb_xinerama_query_screens_reply_t> screens(
      xcb_xinerama_query_screens_reply(connection, xcb_xinerama_query_screens(connection), nullptr), &std::free);
  if (!screens) return heads;
  const xcb_xinerama_screen_info_t* info = xcb_xinerama_query_screens_screen_info(screens.get());
  for (int i = 0; i < xcb_xinerama_query_screens_screen_info_length(screens.get()); ++i)
    heads.append(QRect(info[i].x_org, info[i].y_org, info[i].width, info[i].height));
  return heads;
}

}  // namespace

QList<QRect> monitorPlaces() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (connection) {
    const QList<QRect> heads = xineramaHeads(connection);
    if (!heads.isEmpty()) return heads;
  }
  QList<QRect> places;
  for (const QScreen* screen : QGuiApplication::screens()) places.append(screen->geometry());
  return places;
}

}  // namespace hack
