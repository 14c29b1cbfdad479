// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The session's idle time: how long since the last key or pointer input, as
// the X server counts it, and waits that end when it reaches a value or when
// input comes. The waits are the server's: nothing runs meanwhile.
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>

namespace platform {

class IdleSource {
 public:
  virtual ~IdleSource() = default;
  // Milliseconds since the last input.
  virtual qint64 idleMs() = 0;
  // Calls onIdle once, from the event loop, when the idle time reaches ms (at
  // once when it is there already). Replaces an earlier wait for idle.
  virtual void waitForIdle(qint64 ms, std::function<void()> onIdle) = 0;
  // Calls onInput once, from the event loop, at the next input after this
  // call. Replaces an earlier wait for input.
  virtual void waitForInput(std::function<void()> onInput) = 0;
  // Ends both waits; their handlers are not called.
  virtual void cancel() = 0;
  // Counts as input: the idle time starts again from 0, and a display that
  // the server blanked or powered down wakes up.
  virtual void resetIdle() = 0;
};

// The X server's IDLETIME counter of the SYNC extension, with alarms, on a
// connection of its own. nullptr with the reason in error when the server
// cannot be reached or has no such counter.
std::unique_ptr<IdleSource> makeX11IdleSource(QString* error);

}  // namespace platform
