// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/ProcessTree.h"

#include <QFile>
#include <QList>

namespace platform {

pid_t statNumber(pid_t pid, int field) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readLine();
  const qsizetype nameEnd = line.lastIndexOf(')');
  if (nameEnd < 0) return 0;
  const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
  return fields.size() > field ? static_cast<pid_t>(fields.at(field).toLong()) : 0;
}

bool descendsFrom(pid_t pid, pid_t ancestor) {
  for (int depth = 0; pid > 1 && depth < 64; ++depth) {
    if (pid == ancestor) return true;
    pid = statNumber(pid, kStatParent);
  }
  return false;
}

}  // namespace platform
