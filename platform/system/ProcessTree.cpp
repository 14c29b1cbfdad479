// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/ProcessTree.h"

#include <QFile>
#include <QList>

namespace platform {

namespace {

// The parent from /proc/<pid>/stat: the second field after the command name,
// which is in parentheses and may itself hold blanks and parentheses.
pid_t parentOf(pid_t pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readLine();
  const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 1).simplified().split(' ');
  return fields.size() > 1 ? static_cast<pid_t>(fields.at(1).toLong()) : 0;
}

}  // namespace

bool descendsFrom(pid_t pid, pid_t ancestor) {
  for (int depth = 0; pid > 1 && depth < 64; ++depth) {
    if (pid == ancestor) return true;
    pid = parentOf(pid);
  }
  return false;
}

}  // namespace platform
