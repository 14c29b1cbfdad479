// SPDX-License-Identifier: GPL-3.0-or-later
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/system/Launch.h"
#include "platform/system/ProcessTree.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"
#include "platform/system/Wine.h"

namespace platform {

namespace {

// Each program started is remembered by a pid file descriptor, which stays
// with its process: a signal sent through it can never reach a later process
// that was given the same number. The descriptor becomes readable when its
// process has ended, which the event loop watches for. A Windows program
// goes to wine, which also ends what it started for it.
class HostProgramStarter : public ProgramStarter {
 public:
  explicit HostProgramStarter(std::unique_ptr<WineRunner> wine) : wine_(std::move(wine)) {}
  ~HostProgramStarter() override { forget([](const Started&) { return true; }); }

  // The host has no show modes: a started program opens its windows itself.
  int winExec(const QString& commandLine, int /*show*/) override {
    forget(&ended);
    const FoundCommand found = findCommand(commandLine);
    if (!found.command) return found.failure;
    qint64 pid = 0;
    const bool windows = found.command->kind != ModuleKind::Host;
    const int code = windows ? wine_->start(*found.command, &pid) : startHostCommand(*found.command, &pid);
    if (code >= 32 && pid > 0) remember(static_cast<pid_t>(pid));
    return code;
  }

  void endStarted() override {
    forget([](const Started& started) {
      ::syscall(SYS_pidfd_send_signal, started.fd, SIGTERM, nullptr, 0);
      return true;
    });
    sessions_.clear();
    wine_->endAll();
  }

  bool windowsProgramWithoutWine(const QString& commandLine) override {
    const FoundCommand found = findCommand(commandLine);
    return found.command && found.command->kind != ModuleKind::Host && !wine_->available();
  }

  void whenStartedEnds(std::function<void()> handler) override { endedHandler_ = std::move(handler); }

  bool startedProgram(qint64 pid) override {
    forget(&ended);
    const pid_t process = static_cast<pid_t>(pid);
    const pid_t session = ::getsid(process);
    return std::any_of(started_.begin(), started_.end(),
                       [process](const Started& started) { return descendsFrom(process, started.pid); }) ||
           (session > 0 && std::find(sessions_.begin(), sessions_.end(), session) != sessions_.end());
  }

  int shellExecute(const QString& operation, const QString& file, const QString& /*parameters*/,
                   const QString& directory, int /*show*/) override {
    if (!operation.isEmpty() && operation.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0) {
      return kNoAssociation;
    }
    return openWithAssociation(file, directory);
  }

 private:
  // The number is good while the descriptor shows the process running.
  struct Started {
    int fd;
    pid_t pid;
    std::unique_ptr<QSocketNotifier> watch;
  };

  static bool ended(const Started& started) {
    pollfd end{started.fd, POLLIN, 0};
    return ::poll(&end, 1, 0) > 0;
  }

  // A program that ended at once leaves nothing to remember. The system
  // calls go direct: the C library's wrappers are not declared for C++ here.
  void remember(pid_t pid) {
    rememberSession(pid);
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return;
    auto watch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(watch.get(), &QSocketNotifier::activated, watch.get(), [this, fd] { programEnded(fd); });
    started_.push_back({fd, pid, std::move(watch)});
  }

  // A program started detached leads a session of its own. What it hands its
  // work to may outlive it and leave its tree (wine's start.exe and the saver
  // it runs are children of init), but stays in that session.
  void rememberSession(pid_t pid) {
    const pid_t session = ::getsid(pid);
    if (session > 0 && session != ::getsid(0)) sessions_.push_back(session);
  }

  void programEnded(int fd) {
    for (Started& started : started_) {
      if (started.fd == fd) started.watch->setEnabled(false);
    }
    if (endedHandler_) endedHandler_();
  }

  template <class Predicate>
  void forget(Predicate leaving) {
    std::erase_if(started_, [&](Started& started) {
      if (!leaving(started)) return false;
      started.watch.reset();
      ::close(started.fd);
      return true;
    });
  }

  std::unique_ptr<WineRunner> wine_;
  std::vector<Started> started_;
  std::vector<pid_t> sessions_;
  std::function<void()> endedHandler_;
};

}  // namespace

std::unique_ptr<ProgramStarter> makeHostProgramStarter(std::unique_ptr<WineRunner> wine) {
  return std::make_unique<HostProgramStarter>(std::move(wine));
}

}  // namespace platform
