#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/system/Launch.h"
#include "platform/system/ProcessTree.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"

namespace platform {

namespace {

// Each program started is remembered by a pid file descriptor, which stays
// with its process: a signal sent through it can never reach a later process
// that was given the same number.
class HostProgramStarter : public ProgramStarter {
 public:
  ~HostProgramStarter() override {
    for (const Started& started : started_) ::close(started.fd);
  }

  // The host has no show modes: a started program opens its windows itself.
  int winExec(const QString& commandLine, int /*show*/) override {
    forgetEnded();
    qint64 pid = 0;
    const int code = launchProgram(commandLine, &pid);
    if (code >= 32 && pid > 0) remember(static_cast<pid_t>(pid));
    return code;
  }

  void endStarted() override {
    for (const Started& started : started_) {
      ::syscall(SYS_pidfd_send_signal, started.fd, SIGTERM, nullptr, 0);
      ::close(started.fd);
    }
    started_.clear();
  }

  bool startedProgram(qint64 pid) override {
    forgetEnded();
    return std::any_of(started_.begin(), started_.end(),
                       [pid](const Started& started) { return descendsFrom(static_cast<pid_t>(pid), started.pid); });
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
    if (fd >= 0) started_.push_back({fd, pid});
  }

  // A pid file descriptor becomes readable when its process has ended.
  void forgetEnded() {
    std::erase_if(started_, [](const Started& started) {
      pollfd ended{started.fd, POLLIN, 0};
      if (::poll(&ended, 1, 0) <= 0) return false;
      ::close(started.fd);
      return true;
    });
  }

  // The number is good while the descriptor shows the process running.
  struct Started {
    int fd;
    pid_t pid;
  };
  std::vector<Started> started_;
};

}  // namespace

std::unique_ptr<ProgramStarter> makeHostProgramStarter() { return std::make_unique<HostProgramStarter>(); }

}  // namespace platform
