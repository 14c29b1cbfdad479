#include "tests/e2e/DesktopWindow.h"

#include "tests/e2e/Desktop.h"
#include "tests/e2e/Poll.h"
#include "tests/e2e/SaverDrive.h"

namespace e2e {

namespace {

constexpr int kShowTimeoutMs = 10000;

}  // namespace

DesktopWindow::~DesktopWindow() {
  process_.kill();
  process_.waitForFinished();
}

bool DesktopWindow::show(const QRect& place) {
  process_.start(binary(QStringLiteral("e2e-desktop-window")),
                 {QStringLiteral("%1x%2+%3+%4").arg(place.width()).arg(place.height()).arg(place.x()).arg(place.y())});
  if (!process_.waitForStarted()) return false;
  QStringList found;
  if (!pollUntil([&] { return !(found = windowsNamed(kDesktopWindowTitle)).isEmpty(); }, kShowTimeoutMs)) return false;
  id_ = found.first();
  const int area = place.width() * place.height();
  return pollUntil([&] { return desktopWindowPixels(grabScreen()) > area / 2; }, kShowTimeoutMs);
}

int desktopWindowPixels(const QImage& screen) {
  const QRgb colour = kDesktopWindowColour.rgb() & RGB_MASK;
  int count = 0;
  for (int y = 0; y < screen.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(screen.constScanLine(y));
    for (int x = 0; x < screen.width(); ++x) count += (line[x] & RGB_MASK) == colour ? 1 : 0;
  }
  return count;
}

}  // namespace e2e
