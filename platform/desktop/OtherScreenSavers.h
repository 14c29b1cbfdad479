// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Other screen savers of the session, beside which Glimmerby's watcher does
// not run: the one that serves org.freedesktop.ScreenSaver on the session
// bus, and XScreenSaver on the X display.
#include <QString>
#include <functional>
#include <memory>

class QDBusConnection;

namespace platform {

inline const QString kScreenSaverBusName = QStringLiteral("org.freedesktop.ScreenSaver");
// The name Glimmerby's own watcher serves beside it.
inline const QString kWatcherBusName = QStringLiteral("net.glimmerby.Idle");

// XScreenSaver's daemon marks a window of its own, a child of the root
// window, with the property _SCREENSAVER_VERSION. "XScreenSaver VERSION"
// when one runs on $DISPLAY; empty when none does or no server answers.
QString xScreenSaverOnDisplay();

// Runs onGone, from the event loop, whenever a window below the root window
// of $DISPLAY goes (XScreenSaver's among them), for as long as the returned
// watch lives; nullptr when no server answers.
class RootWindowWatch {
 public:
  virtual ~RootWindowWatch() = default;
};
std::unique_ptr<RootWindowWatch> whenRootWindowsGo(std::function<void()> onGone);

// The program that holds org.freedesktop.ScreenSaver on the bus, as
// "process PID (NAME)", unless it is this connection or the connection that
// also holds ownName; empty when no other holds it.
QString screenSaverNameHolder(QDBusConnection& bus, const QString& ownName);

// Why Glimmerby's watcher cannot start the screen saver in this session, in
// words for a box with what to do about it: a Wayland session, another
// program that holds org.freedesktop.ScreenSaver (the watcher holds it with
// watcherName), XScreenSaver on the display. Empty when nothing stands in
// its way.
QString saverSessionProblem(const QString& watcherName);

}  // namespace platform
