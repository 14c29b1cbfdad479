// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How much the watcher's bus connection reads ahead of what it has handled.
#include <QDBusConnection>

namespace idle {

// The bus passes messages of up to 128 MiB. The D-Bus library stops reading
// a connection once the messages read and not yet handled pass its limit
// (63 MiB unless told), and reads on when they are handled; but the toolkit
// handles them on this program's thread while its socket watch lives on its
// own bus thread, which the library's call to read on cannot reach: one
// message that big, or as much in flight at once, would leave the watcher
// deaf to the bus for good, the inhibition it holds never released. The
// limit goes well above the largest message, so that reading never stops.
void keepReadingAhead(QDBusConnection& bus);

}  // namespace idle
