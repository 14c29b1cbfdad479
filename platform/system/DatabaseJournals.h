// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What lies beside a database file: its rollback journal and its
// write-ahead log.
#include <QString>

namespace platform {

// True when nothing of the database at hostPath lives outside the file
// itself: there is no rollback journal ("-journal") and no write-ahead log
// ("-wal") with anything in it. Only then may the file be read as it stands,
// without the journals' locks.
bool journalsHoldNothing(const QString& hostPath);

}  // namespace platform
