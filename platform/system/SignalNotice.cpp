// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/system/SignalNotice.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>

namespace platform {

namespace {

// Per signal: the pipes of the notices that listen to it (a few at most,
// such as two starters alive at once in a test), each as its descriptor + 1
// so that 0 is a free place, and the handler that was there before the
// first of them. Atomic, as the handler reads them.
constexpr int kListeners = 4;
std::array<std::array<std::atomic<int>, kListeners>, NSIG> listeners{};
std::array<struct sigaction, NSIG> previous{};
std::array<bool, NSIG> installed{};

void chain(int number, siginfo_t* info, void* context) {
  const struct sigaction& before = previous[number];
  if (before.sa_flags & SA_SIGINFO) {
    if (before.sa_sigaction) before.sa_sigaction(number, info, context);
  } else if (before.sa_handler != SIG_DFL && before.sa_handler != SIG_IGN && before.sa_handler) {
    before.sa_handler(number);
  }
}

// Only what is safe in a signal handler: writes that never block.
void heard(int number, siginfo_t* info, void* context) {
  const int savedErrno = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  for (const std::atomic<int>& end : listeners[number]) {
    const int fd = end.load() - 1;
    if (fd < 0) continue;
    const ssize_t written = ::write(fd, &byte, 1);
    static_cast<void>(written);
  }
  errno = savedErrno;
  chain(number, info, context);
}

void listen(int number, int fd) {
  for (std::atomic<int>& end : listeners[number]) {
    int free = 0;
    if (end.compare_exchange_strong(free, fd + 1)) break;
  }
  if (installed[number]) return;
  struct sigaction action {};
  action.sa_sigaction = heard;
  action.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&action.sa_mask);
  ::sigaction(number, &action, &previous[number]);
  installed[number] = true;
}

void stopListening(int number, int fd) {
  bool anyLeft = false;
  for (std::atomic<int>& end : listeners[number]) {
    int own = fd + 1;
    end.compare_exchange_strong(own, 0);
    anyLeft = anyLeft || end.load() != 0;
  }
  if (anyLeft || !installed[number]) return;
  ::sigaction(number, &previous[number], nullptr);
  installed[number] = false;
}

}  // namespace

SignalNotice::SignalNotice(std::initializer_list<int> signalNumbers, std::function<void(int signalNumber)> onSignal)
    : signals_(signalNumbers), onSignal_(std::move(onSignal)) {
  if (::pipe2(pipe_, O_NONBLOCK | O_CLOEXEC) != 0) return;
  readable_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(readable_.get(), &QSocketNotifier::activated, [this] { readSignals(); });
  for (int number : signals_) listen(number, pipe_[1]);
}

SignalNotice::~SignalNotice() {
  if (pipe_[1] >= 0) {
    for (int number : signals_) stopListening(number, pipe_[1]);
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
