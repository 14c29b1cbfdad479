// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/e2e/XServer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QThread>
#include <vector>

extern char** environ;

namespace e2e {

namespace {

constexpr int kFirstXvfbDisplay = 90;
constexpr int kAttempts = 20;
constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kPollMs = 50;

QString socketPath(int number) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(number); }
QString lockPath(int number) { return QStringLiteral("/tmp/.X%1-lock").arg(number); }

bool displayTaken(int number) { return QFileInfo::exists(socketPath(number)) || QFileInfo::exists(lockPath(number)); }

// The server writes its pid into the lock before it opens the socket; a socket
// without our pid in the lock belongs to a server that won the same number.
bool lockedBy(int number, pid_t pid) {
  QFile lock(lockPath(number));
  return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == pid;
}

bool exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

// Starts the server with its output thrown away; -1 when it cannot start.
pid_t spawnServer(const QString& program, const QStringList& args) {
  std::vector<QByteArray> bytes;
  for (const QString& arg : args) bytes.push_back(arg.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& arg : bytes) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const QByteArray file = program.toLocal8Bit();
  const int rc = posix_spawnp(&pid, file.constData(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace

XServer::~XServer() { stop(); }

bool XServer::start(const QString& program, const QStringList& arguments, int firstDisplay) {
  int number = firstDisplay;
  for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
    while (displayTaken(number)) ++number;
    if (tryDisplay(program, arguments, number)) return true;
  }
  return false;
}

QString XServer::display() const { return QStringLiteral(":%1").arg(number_); }

// Another server may claim the same number between the check and the start;
// then this one exits without owning the lock, and the caller moves on to
// the next number.
bool XServer::tryDisplay(const QString& program, const QStringList& arguments, int number) {
  const pid_t pid = spawnServer(program, QStringList{program, QStringLiteral(":%1").arg(number)} + arguments);
  if (pid < 0) {
    error_ = program + QStringLiteral(" could not be started (is it installed?)");
    return false;
  }
  const QDeadlineTimer deadline(kStartTimeoutMs);
  while (!deadline.hasExpired()) {
    if (exited(pid)) {
      error_ = program + QStringLiteral(" on :%1 exited at start").arg(number);
      return false;
    }
    if (QFileInfo::exists(socketPath(number)) && lockedBy(number, pid)) {
      pid_ = pid;
      number_ = number;
      return true;
    }
    QThread::msleep(kPollMs);
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  error_ = program + QStringLiteral(" on :%1 opened no socket within %2 ms").arg(number).arg(kStartTimeoutMs);
  return false;
}

void XServer::stop() {
  if (pid_ < 0) return;
  kill(pid_, SIGTERM);
  const QDeadlineTimer deadline(kStopTimeoutMs);
  while (!exited(pid_)) {
    if (deadline.hasExpired()) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
      break;
    }
    QThread::msleep(kPollMs);
  }
  pid_ = -1;
}

bool XvfbServer::start(int width, int height) {
  if (!framebufferDir_.isValid()) {
    error_ = QStringLiteral("no directory for the framebuffer: ") + framebufferDir_.errorString();
    return false;
  }
  const QStringList arguments = {QStringLiteral("-screen"), QStringLiteral("0"),
                                 QStringLiteral("%1x%2x24").arg(width).arg(height), QStringLiteral("-dpi"),
                                 QStringLiteral("96"), QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                 QStringLiteral("-noreset"), QStringLiteral("-nocursor"), QStringLiteral("-fbdir"),
                                 framebufferDir_.path()};
  const bool started = server_.start(QStringLiteral("Xvfb"), arguments, kFirstXvfbDisplay);
  error_ = server_.error();
  return started;
}

QString XvfbServer::framebuffer() const { return framebufferDir_.filePath(QStringLiteral("Xvfb_screen0")); }

}  // namespace e2e
