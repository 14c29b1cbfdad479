#include "tests/e2e/XvfbServer.h"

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

constexpr int kFirstDisplay = 90;
constexpr int kAttempts = 20;
constexpr int kStartTimeoutMs = 10000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kPollMs = 50;

QString socketPath(int number) { return QStringLiteral("/tmp/.X11-unix/X%1").arg(number); }
QString lockPath(int number) { return QStringLiteral("/tmp/.X%1-lock").arg(number); }

bool displayTaken(int number) { return QFileInfo::exists(socketPath(number)) || QFileInfo::exists(lockPath(number)); }

// Xvfb writes its pid into the lock before it opens the socket; a socket
// without our pid in the lock belongs to a server that won the same number.
bool lockedBy(int number, pid_t pid) {
  QFile lock(lockPath(number));
  return lock.open(QIODevice::ReadOnly) && lock.readAll().trimmed().toLongLong() == pid;
}

bool exited(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, WNOHANG) == pid;
}

pid_t spawnXvfb(int number, int width, int height) {
  const QStringList args = {QStringLiteral("Xvfb"), QStringLiteral(":%1").arg(number), QStringLiteral("-screen"),
                            QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                            QStringLiteral("-dpi"), QStringLiteral("96"), QStringLiteral("-nolisten"),
                            QStringLiteral("tcp"), QStringLiteral("-noreset")};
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
  const int rc = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return rc == 0 ? pid : -1;
}

}  // namespace

XvfbServer::~XvfbServer() { stop(); }

bool XvfbServer::start(int width, int height) {
  int number = kFirstDisplay;
  for (int attempt = 0; attempt < kAttempts; ++attempt, ++number) {
    while (displayTaken(number)) ++number;
    if (tryDisplay(number, width, height)) return true;
  }
  return false;
}

QString XvfbServer::display() const { return QStringLiteral(":%1").arg(number_); }

// Another server may claim the same number between the check and the start;
// then this one exits without owning the lock, and the caller moves on to
// the next number.
bool XvfbServer::tryDisplay(int number, int width, int height) {
  const pid_t pid = spawnXvfb(number, width, height);
  if (pid < 0) {
    error_ = QStringLiteral("Xvfb could not be started (is it installed?)");
    return false;
  }
  const QDeadlineTimer deadline(kStartTimeoutMs);
  while (!deadline.hasExpired()) {
    if (exited(pid)) {
      error_ = QStringLiteral("Xvfb on :%1 exited at start").arg(number);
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
  error_ = QStringLiteral("Xvfb on :%1 opened no socket within %2 ms").arg(number).arg(kStartTimeoutMs);
  return false;
}

void XvfbServer::stop() {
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

}  // namespace e2e
