// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Signals heard from the event loop: the handler only writes the signal's
// number into a pipe, and the program acts on it between two events, where
// anything may be done safely.
#include <QSocketNotifier>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace platform {

class SignalNotice {
 public:
  // From now on each of the signals, when it comes, runs onSignal(number)
  // once from the event loop. A handler that was there before still runs,
  // in the signal handler itself, as before.
  SignalNotice(std::initializer_list<int> signalNumbers, std::function<void(int signalNumber)> onSignal);
  // Puts the handlers that were there before back.
  ~SignalNotice();
  SignalNotice(const SignalNotice&) = delete;
  SignalNotice& operator=(const SignalNotice&) = delete;

 private:
  void readSignals();

  std::vector<int> signals_;
  int pipe_[2] = {-1, -1};
  std::unique_ptr<QSocketNotifier> readable_;
  std::function<void(int)> onSignal_;
};

}  // namespace platform
