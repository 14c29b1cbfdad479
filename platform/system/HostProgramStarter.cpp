#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <vector>

#include "platform/system/Launch.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"
#include "platform/system/Wine.h"

namespace platform {

namespace {

// Each program started is remembered by a pid file descriptor, which stays
// with its process: a signal sent through it can never reach a later process
// that was given the same number. A Windows program goes to wine, which also
// ends what it started for it.
class HostProgramStarter : public ProgramStarter {
 public:
  explicit HostProgramStarter(std::unique_ptr<WineRunner> wine) : wine_(std::move(wine)) {}

  ~HostProgramStarter() override {
    for (int fd : started_) ::close(fd);
  }

  // The host has no show modes: a started program opens its windows itself.
  int winExec(const QString& commandLine, int /*show*/) override {
    forgetEnded();
    const FoundCommand found = findCommand(commandLine);
    if (!found.command) return found.failure;
    qint64 pid = 0;
    const bool windows = found.command->kind != ModuleKind::Host;
    const int code = windows ? wine_->start(*found.command, &pid) : startHostCommand(*found.command, &pid);
    if (code >= 32 && pid > 0) remember(static_cast<pid_t>(pid));
    return code;
  }

  void endStarted() override {
    for (int fd : started_) {
      ::syscall(SYS_pidfd_send_signal, fd, SIGTERM, nullptr, 0);
      ::close(fd);
    }
    started_.clear();
    wine_->endAll();
  }

  bool windowsProgramWithoutWine(const QString& commandLine) override {
    const FoundCommand found = findCommand(commandLine);
    return found.command && found.command->kind != ModuleKind::Host && !wine_->available();
  }

  int shellExecute(const QString& operation, const QString& file, const QString& /*parameters*/,
                   const QString& directory, int /*show*/) override {
    if (!operation.isEmpty() && operation.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0) {
      return kNoAssociation;
    }
    return openWithAssociation(file, directory);
  }

 private:
  // A program that ended at once leaves nothing to remember. The system
  // calls go direct: the C library's wrappers are not declared for C++ here.
  void remember(pid_t pid) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) started_.push_back(fd);
  }

  // A pid file descriptor becomes readable when its process has ended.
  void forgetEnded() {
    std::erase_if(started_, [](int fd) {
      pollfd ended{fd, POLLIN, 0};
      if (::poll(&ended, 1, 0) <= 0) return false;
      ::close(fd);
      return true;
    });
  }

  std::unique_ptr<WineRunner> wine_;
  std::vector<int> started_;
};

}  // namespace

std::unique_ptr<ProgramStarter> makeHostProgramStarter(std::unique_ptr<WineRunner> wine) {
  return std::make_unique<HostProgramStarter>(std::move(wine));
}

}  // namespace platform
