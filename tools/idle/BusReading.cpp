// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/idle/BusReading.h"

#include <dbus/dbus.h>

namespace idle {

namespace {

constexpr long kReadAheadBytes = 1024L << 20;

}  // namespace

void keepReadingAhead(QDBusConnection& bus) {
  if (auto* connection = static_cast<DBusConnection*>(bus.internalPointer()))
    dbus_connection_set_max_received_size(connection, kReadAheadBytes);
}

}  // namespace idle
