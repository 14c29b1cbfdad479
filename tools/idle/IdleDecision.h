// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// When a run may start: the session's idle time, as the X server counts it
// from the last input, must reach the time-out counted from the later of that
// input and the last time the count started again (a run ended, an
// inhibition ended, activity was simulated). Whatever happens meanwhile
// moves the point the count starts from, never the server's own counter.
#include <QtGlobal>
#include <optional>

namespace idle {

class IdleDecision {
 public:
  void setTimeoutMs(qint64 ms) { timeoutMs_ = ms; }
  // The saver is switched on and has a module to start.
  void setEnabled(bool enabled) { enabled_ = enabled; }
  void setInhibited(bool inhibited) { inhibited_ = inhibited; }
  void setRunUp(bool up) { runUp_ = up; }

  // The count starts again now, when the idle time is idleNowMs.
  void restartCount(qint64 idleNowMs) { countFromMs_ = idleNowMs; }
  // Input came: the server's idle time starts from 0 again, and so does the
  // count.
  void inputSeen() { countFromMs_ = 0; }

  // The idle time at which a run is due; none while none may start (off,
  // inhibited, a run up).
  std::optional<qint64> startAt() const;
  // Whether input must be watched for: only while the count starts later
  // than the last input, since input moves it back to the server's 0. Also
  // while nothing may start, so that the count is right once it may again.
  bool needsInput() const { return countFromMs_ > 0; }
  bool due(qint64 idleNowMs) const;

 private:
  qint64 timeoutMs_ = 0;
  qint64 countFromMs_ = 0;
  bool enabled_ = false;
  bool inhibited_ = false;
  bool runUp_ = false;
};

}  // namespace idle
