// SPDX-License-Identifier: GPL-3.0-or-later
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/system/AdoptedChildren.h"
#include "platform/system/Launch.h"
#include "platform/system/SignalNotice.h"
#include "platform/system/SupervisedStarter.h"
#include "platform/system/System.h"

namespace platform {

namespace {

// How long programs left behind have to end after the child that started
// them; those of a failed child that are still there then are killed.
constexpr int kLeftBehindGraceMs = 2000;

// A NULL-terminated array of C strings that owns its text.
class CStrings {
 public:
  explicit CStrings(const QStringList& texts) {
    for (const QString& text : texts) bytes_.push_back(QFile::encodeName(text));
    for (QByteArray& text : bytes_) pointers_.push_back(text.data());
    pointers_.push_back(nullptr);
  }
  char** data() { return pointers_.data(); }

 private:
  std::vector<QByteArray> bytes_;
  std::vector<char*> pointers_;
};

// The child starts with every signal at its default and none blocked, in a
// process group of its own, in the program's directory.
pid_t spawn(const HostCommand& command) {
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  const QByteArray directory = QFile::encodeName(command.workingDir);
  posix_spawn_file_actions_addchdir_np(&actions, directory.constData());

  CStrings argv(QStringList{command.program} + command.arguments);
  CStrings envp(programEnvironment().toStringList());
  const QByteArray program = QFile::encodeName(command.program);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return failed ? -1 : pid;
}

class HostSupervisedStarter : public SupervisedStarter {
 public:
  HostSupervisedStarter() {
    adoptOrphans();
    grace_.setSingleShot(true);
    grace_.setInterval(kLeftBehindGraceMs);
    QObject::connect(&grace_, &QTimer::timeout, [this] { settleStragglers(); });
  }
  ~HostSupervisedStarter() override { forget(); }

  int start(const QString& commandLine, std::function<void(const ChildEnd&)> onEnded) override {
    if (running()) return kOutOfResources;
    reapEnded(adoptedChildren(pid_));
    const FoundCommand found = findCommand(commandLine);
    if (!found.command) return found.failure;
    const pid_t pid = spawn(*found.command);
    if (pid <= 0) return kOutOfResources;
    // The child is not reaped before waitid below, so its number cannot be
    // given to another process meanwhile.
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
      return kOutOfResources;
    }
    pid_ = pid;
    pidFd_ = fd;
    onEnded_ = std::move(onEnded);
    ended_ = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(ended_.get(), &QSocketNotifier::activated, [this] { reap(); });
    return kStarted;
  }

  bool running() const override { return pid_ > 0; }
  qint64 pid() const override { return pid_; }

  void terminate() override {
    if (pidFd_ >= 0) ::syscall(SYS_pidfd_send_signal, pidFd_, SIGTERM, nullptr, 0);
  }

 private:
  void reap() {
    siginfo_t info;
    std::memset(&info, 0, sizeof info);
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG) != 0 || info.si_pid == 0) return;
    const ChildEnd how{info.si_code != CLD_EXITED, info.si_status};
    const std::function<void(const ChildEnd&)> notify = std::move(onEnded_);
    forget();
    // Taken before a new child can start: every program adopted now is one
    // the ended child left behind. They are ended only once the end has been
    // told: a saver underneath that goes lets a window manager focus another
    // window, so whoever is told (the idle watcher's cover) acts first.
    const std::vector<pid_t> leftBehind = reapEnded(adoptedChildren(pid_));
    if (notify) notify(how);
    settleLeftBehind(leftBehind, how.normal());
  }

  void settleLeftBehind(const std::vector<pid_t>& leftBehind, bool normal) {
    leftBehind_ = reapEnded(leftBehind);
    killStragglers_ = !normal;
    if (killStragglers_) {
      for (pid_t pid : leftBehind_) ::kill(pid, SIGTERM);
    }
    if (!leftBehind_.empty()) grace_.start();
  }

  void settleStragglers() {
    leftBehind_ = reapEnded(leftBehind_);
    if (!killStragglers_) return;
    for (pid_t pid : leftBehind_) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, nullptr, 0);
    }
    leftBehind_.clear();
  }

  void forget() {
    // The notifier may be the caller; it goes once its signal has returned,
    // and hears nothing more of the closed descriptor meanwhile.
    if (ended_) {
      ended_->setEnabled(false);
      ended_.release()->deleteLater();
    }
    if (pidFd_ >= 0) ::close(pidFd_);
    pidFd_ = -1;
    pid_ = 0;
    onEnded_ = nullptr;
  }

  pid_t pid_ = 0;
  int pidFd_ = -1;
  std::vector<pid_t> leftBehind_;
  bool killStragglers_ = false;
  QTimer grace_;
  std::unique_ptr<QSocketNotifier> ended_;
  std::function<void(const ChildEnd&)> onEnded_;
  // A program adopted is reaped as soon as it ends, and is no zombie until
  // the child that started it ends too. The child itself is left to reap()
  // and its pid file descriptor.
  SignalNotice childEnded_{{SIGCHLD}, [this](int) { reapEnded(adoptedChildren(pid_)); }};
};

}  // namespace

std::unique_ptr<SupervisedStarter> makeHostSupervisedStarter() { return std::make_unique<HostSupervisedStarter>(); }

}  // namespace platform
