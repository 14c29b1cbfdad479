#include "platform/system/SignalNotice.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace platform {

namespace {

// Per signal: the pipe its handler writes to, and the handler before.
std::array<int, NSIG> writeEnds = [] {
  std::array<int, NSIG> ends{};
  ends.fill(-1);
  return ends;
}();
std::array<struct sigaction, NSIG> previous{};

void chain(int number, siginfo_t* info, void* context) {
  const struct sigaction& before = previous[number];
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction) before.sa_sigaction(number, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && before.sa_handler) {
    before.sa_handler(number);
  }
}

// Only what is safe in a signal handler: a write that never blocks.
void heard(int number, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  if (writeEnds[number] >= 0) {
    const ssize_t written = ::write(writeEnds[number], &byte, 1);
    static_cast<void>(written);
  }
  errno = savedErrno;
  chain(number, info, context);
}

}  // namespace

SignalNotice::SignalNotice(std::initializer_list<int> signalNumbers, std::function<void(int signalNumber)> onSignal)
    : signals_(signalNumbers), onSignal_(std::move(onSignal)) {
  if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) return;
  readable_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { readSignals(); });
  struct sigaction action {};
  action.sa_sigaction = heard;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  for (int number : signals_) {
    writeEnds[number] = pipe_[1];
    ::sigaction(number, &action, &previous[number]);
  }
}

SignalNotice::~SignalNotice() {
  for (int number : signals_) {
    if (writeEnds[number] != pipe_[1]) continue;
    ::sigaction(number, &previous[number], nullptr);
    writeEnds[number] = -1;
  }
  readable_.reset();
  for (int end : pipe_) {
    if (end >= 0) ::close(end);
  }
}

void SignalNotice::readSignals() {
  unsigned char bytes[64];
  ssize_t count = 0;
  while ((count = ::read(pipe_[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) {
      if (onSignal_) onSignal_(bytes[i]);
    }
  }
}

}  // namespace platform
