// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstring>

#include "platform/system/SupervisedStarter.h"

namespace platform {

QString ChildEnd::describe() const {
  if (!bySignal) return QStringLiteral("exit status %1").arg(code);
  return QStringLiteral("signal %1 (%2)").arg(code).arg(QString::fromLocal8Bit(::strsignal(code)));
}

}  // namespace platform
