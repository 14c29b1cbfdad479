// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The monitors of the desktop: the whole desktop they make up together, and
// the primary one.
#include <QList>
#include <QObject>
#include <QRect>
#include <memory>

namespace platform {

class Monitors : public QObject {
  Q_OBJECT

 public:
  // The whole desktop: the smallest rectangle that holds every monitor, in
  // the toolkit's pixels. Empty without a screen.
  virtual QRect desktop() = 0;
  // The primary monitor, in the same pixels.
  virtual QRect primary() = 0;

 Q_SIGNALS:
  // A monitor came, went, moved or changed its size: desktop() or primary()
  // may give another answer now. Emitted within a second of the change.
  void changed();
};

// The toolkit's screens, with the X server's monitors as Xinerama reports
// them, so that a desktop of several X screens under Xinerama counts whole.
std::unique_ptr<Monitors> makeDesktopMonitors();

// Each monitor's place in the toolkit's pixels, as it is now: Xinerama's
// heads when Xinerama is active (a server that joins its screens through
// Xinerama alone, such as Xephyr with several screens, tells the toolkit of
// one screen only), in Xinerama's order; else the toolkit's screens.
QList<QRect> monitorPlaces();

}  // namespace platform
