// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/DesktopWindow.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverDrive.h"
#include "tests/e2e/ScreenCheck.h"

namespace e2e {

namespace {

constexpr int kShowTimeoutMs = 10000;

}  // namespace

DesktopWindow::~DesktopWindow() {
  process_.kill();
  process_.waitForFinished();
}

// Its own window, among others of the same name.
bool DesktopWindow::map(const QRect& place) {
  process_.start(binary(QStringLiteral("e2e-desktop-window")),
                 {QStringLiteral("%1x%2+%3+%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y())});
  if (!process_.waitForStarted()) return false;
  QStringList found;
  const auto own = [&] {
    found = visibleWindowsOf(process_.processId());
    const QStringList named = windowsNamed(kDesktopWindowTitle);
    found.removeIf([&named](const QString& id) { return !named.contains(id); });
    return !found.isEmpty();
  };
  if (!pollUntil(own, kShowTimeoutMs)) return false;
  id_ = found.first();
  return true;
}

bool DesktopWindow::show(const QRect& place) {
  if (!map(place)) return false;
  const int area = place.width() * place.height();
  return pollUntil([&] { return desktopWindowPixels(grabScreen()) > area / 2; }, kShowTimeoutMs);
}

// A window manager is asked to activate it; a bare server just focuses it.
bool DesktopWindow::focus() const {
  if (id_.isEmpty()) return false;
  return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id_}) ||
         xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"), id_});
}

// What the window wrote is read here, without the event loop.
int DesktopWindow::keysReceived() {
  while (process_.waitForReadyRead(50)) keys_ += static_cast<int>(process_.readAllStandardOutput().count("key "));
  return keys_;
}

int desktopWindowPixels(const QImage& screen) { return pixelsOf(screen, screen.rect(), kDesktopWindowColour.rgb()); }

}  // namespace e2e
