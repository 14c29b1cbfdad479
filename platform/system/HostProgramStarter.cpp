#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <memory>
#include <vector>

#include "platform/system/Launch.h"
#include "platform/system/ProgramStarter.h"
#include "platform/system/System.h"

namespace platform {

namespace {

// Each program started is remembered by a pid file descriptor, which stays
// with its process: a signal sent through it can never reach a later process
// that was given the same number. The descriptor becomes readable when its
// process has ended, which the event loop watches for.
class HostProgramStarter : public ProgramStarter {
 public:
  ~HostProgramStarter() override { forget([](const Started&) { return true; }); }

  // The host has no show modes: a started program opens its windows itself.
  int winExec(const QString& commandLine, int /*show*/) override {
    forget(&ended);
    qint64 pid = 0;
    const int code = launchProgram(commandLine, &pid);
    if (code >= 32 && pid > 0) remember(static_cast<pid_t>(pid));
    return code;
  }

  void endStarted() override {
    forget([](const Started& started) {
      ::syscall(SYS_pidfd_send_signal, started.fd, SIGTERM, nullptr, 0);
      return true;
    });
  }

  void whenStartedEnds(std::function<void()> handler) override { endedHandler_ = std::move(handler); }

  int shellExecute(const QString& operation, const QString& file, const QString& /*parameters*/,
                   const QString& directory, int /*show*/) override {
    if (!operation.isEmpty() && operation.compare(QLatin1String("Open"), Qt::CaseInsensitive) != 0) {
      return kNoAssociation;
    }
    return openWithAssociation(file, directory);
  }

 private:
  struct Started {
    int fd;
    std::unique_ptr<QSocketNotifier> watch;
  };

  static bool ended(const Started& started) {
    pollfd end{started.fd, POLLIN, 0};
    return ::poll(&end, 1, 0) > 0;
  }

  // A program that ended at once leaves nothing to remember. The system
  // calls go direct: the C library's wrappers are not declared for C++ here.
  void remember(pid_t pid) {
    const int fd = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return;
    auto watch = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(watch.get(), &QSocketNotifier::activated, watch.get(), [this, fd] { programEnded(fd); });
    started_.push_back({fd, std::move(watch)});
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

  std::vector<Started> started_;
  std::function<void()> endedHandler_;
};

}  // namespace

std::unique_ptr<ProgramStarter> makeHostProgramStarter() { return std::make_unique<HostProgramStarter>(); }

}  // namespace platform
