// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/AdoptedChildren.h"

#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>

#include "platform/system/ProcessTree.h"

namespace platform {

namespace {

// Each thread's children are listed apart: an orphan goes to one of them.
std::vector<pid_t> children() {
  std::vector<pid_t> found;
  const QString tasks = QStringLiteral("/proc/self/task");
  for (const QString& task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile list(tasks + QLatin1Char('/') + task + QStringLiteral("/children"));
    if (!list.open(QIODevice::ReadOnly)) continue;
    for (const QByteArray& pid : list.readAll().simplified().split(' ')) {
      if (!pid.isEmpty()) found.push_back(static_cast<pid_t>(pid.toLong()));
    }
  }
  return found;
}

}  // namespace

void adoptOrphans() { ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); }

std::vector<pid_t> adoptedChildren(pid_t except) {
  const pid_t ownGroup = ::getpgrp();
  std::vector<pid_t> adopted;
  for (pid_t pid : children()) {
    const pid_t group = statNumber(pid, kStatGroup);
    if (pid != except && group != 0 && group != ownGroup) adopted.push_back(pid);
  }
  return adopted;
}

std::vector<pid_t> reapEnded(const std::vector<pid_t>& children) {
  std::vector<pid_t> running;
  for (pid_t pid : children) {
    if (::waitpid(pid, nullptr, WNOHANG) == 0) running.push_back(pid);
  }
  return running;
}

}  // namespace platform
