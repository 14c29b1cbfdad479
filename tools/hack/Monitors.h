#pragma once
// Where the monitors lie on the X screen.
#include <QList>
#include <QRect>

namespace hack {

// The monitors' places, in pixels of the X screen. A server that joins its
// screens through Xinerama alone (Xephyr with several screens) tells Qt of
// one screen only, so Xinerama's heads are asked first; without Xinerama,
// Qt's screens.
QList<QRect> monitorPlaces();

}  // namespace hack
