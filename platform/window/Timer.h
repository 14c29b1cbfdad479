// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timer with the classic Enabled and Interval properties: it ticks while it
// is enabled and its interval is above 0. One tick is one handler call; tests
// call the handler directly instead of waiting.
#include <QObject>
#include <QTimer>
#include <functional>

namespace platform {

class Timer : public QObject {
  Q_OBJECT
 public:
  Timer(QObject* parent, int interval, bool enabled);

  void setEnabled(bool enabled);
  bool enabled() const { return enabled_; }
  // 0 switches the timer off without clearing Enabled.
  void setInterval(int milliseconds);
  int interval() const { return interval_; }
  // True when the timer would tick: enabled with an interval above 0.
  bool running() const { return timer_.isActive(); }

  void onTick(std::function<void()> handler) { handler_ = std::move(handler); }
  // One tick: runs the handler through guarded(), as the toolkit does when
  // the interval has passed.
  void tick();

 private:
  void apply();

  QTimer timer_;
  std::function<void()> handler_;
  int interval_;
  bool enabled_;
};

}  // namespace platform
