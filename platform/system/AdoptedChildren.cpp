#include "platform/system/AdoptedChildren.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

namespace platform {

namespace {

// The parent's id from /proc/<pid>/stat: the second field after the command
// name, which is in parentheses and may itself hold blanks and parentheses.
pid_t parentOf(const QString& pid) {
  QFile stat(QStringLiteral("/proc/") + pid + QStringLiteral("/stat"));
  if (!stat.open(QIODevice::ReadOnly)) return 0;
  const QByteArray line = stat.readLine();
  const qsizetype nameEnd = line.lastIndexOf(')');
  if (nameEnd < 0) return 0;
  const QList<QByteArray> fields = line.mid(nameEnd + 1).simplified().split(' ');
  return fields.size() > 1 ? static_cast<pid_t>(fields.at(1).toLong()) : 0;
}

}  // namespace

void adoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); }

std::vector<pid_t> childrenBut(pid_t except) {
  const pid_t self = ::getpid();
  std::vector<pid_t> children;
  const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  for (const QString& entry : entries) {
    bool numeric = false;
    const pid_t pid = static_cast<pid_t>(entry.toLong(&numeric));
    if (numeric && pid != except && parentOf(entry) == self) children.push_back(pid);
  }
  return children;
}

std::vector<pid_t> reapEnded(const std::vector<pid_t>& children) {
  std::vector<pid_t> running;
  for (pid_t pid : children) {
    if (::waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
  }
  return running;
}

}  // namespace platform
