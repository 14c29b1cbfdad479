// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/hack/HackWindow.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <utility>

namespace hack {

HackWindow::HackWindow(const QRect& place, const QString& title, std::function<void()> passerBy)
    : passerBy_(std::move(passerBy)) {
  if (QScreen* screen = QGuiApplication::screenAt(place.center())) setScreen(screen);
  setTitle(title);
  setFlags(Qt::Window | Qt::FramelessWindowHint);
  setCursor(Qt::BlankCursor);
  // Without a window manager the full-screen request is not acted on, so the
  // window takes the monitor's geometry itself; a window manager puts a
  // full-screen window over the monitor that holds it.
  setGeometry(place);
}

void HackWindow::start() {
  create();
  useBlackBackground();
  showFullScreen();
}

// Qt leaves its windows without a background, so that the screen would show
// whatever was there until the saver's first frame; the X server clears this
// one to black instead, as a saver's window is expected to be.
void HackWindow::useBlackBackground() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  const quint32 black = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->black_pixel;
  xcb_change_window_attributes(connection, static_cast<xcb_window_t>(winId()), XCB_CW_BACK_PIXEL, &black);
}

void HackWindow::keyPressEvent(QKeyEvent*) { passerBy_(); }

void HackWindow::mousePressEvent(QMouseEvent*) { passerBy_(); }

void HackWindow::mouseMoveEvent(QMouseEvent* event) {
  if (pointer_.movedAway(event->globalPosition().toPoint())) passerBy_();
}

}  // namespace hack
