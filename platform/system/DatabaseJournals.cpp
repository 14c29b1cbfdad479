// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/DatabaseJournals.h"

#include <QFileInfo>

namespace platform {

bool journalsHoldNothing(const QString& hostPath) {
  const QFileInfo rollback(hostPath + QStringLiteral("-journal"));
  const QFileInfo log(hostPath + QStringLiteral("-wal"));
  return !rollback.exists() && (!log.exists() || log.size() == 0);
}

}  // namespace platform
