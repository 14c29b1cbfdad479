// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The X server's own screen saver and display power (the MIT-SCREEN-SAVER
// and DPMS extensions), while the idle watcher stands in for them: the
// server blanks nothing and powers nothing down by itself, yet the standard
// calls of other programs still reach the watcher. The server's own saver
// is kept on a time-out and given a window of the watcher's that shows
// nothing, so that what it would do is only told: its time-out passing (it
// does not pass while a program suspends it, or after "xset s off"), "xset
// s activate" and "xset s reset". DPMS keeps no time-outs of its own; the
// watcher powers the monitor down itself.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// The longest time-out the server's own saver takes, in seconds.
inline constexpr int kLongestServerTimeoutSeconds = 32767;

enum class ServerSaverEvent {
  TimedOut,   // the server's own time-out passed: nothing suspends the saver
  Activated,  // a program asked for the saver now (XActivateScreenSaver, "xset s activate")
  Reset,      // a program reset it (XResetScreenSaver, "xset s reset"): as input
};

class ServerSaver {
 public:
  virtual ~ServerSaver() = default;
  // Takes the server's saver and DPMS over, noting their settings first;
  // the server's time-out becomes timeoutSeconds, cut to what it takes.
  // False, with nothing changed, when the server would not let it.
  virtual bool take(int timeoutSeconds) = 0;
  // A new time-out while taken; one that another program changed meanwhile
  // ("xset s off" to keep the screen on) is left as it is.
  virtual void setTimeout(int timeoutSeconds) = 0;
  // Puts the settings noted by take() back.
  virtual void giveBack() = 0;
  virtual bool taken() const = 0;
  // Runs, from the event loop, on each event while taken.
  virtual void onEvent(std::function<void(ServerSaverEvent)> handler) = 0;
  // The server's own saver is on now (its time-out passed since the last
  // input, or a program activated it).
  virtual bool on() = 0;

  // Whether the display can be powered down: the server has DPMS and the
  // display is capable of it.
  virtual bool hasDpms() = 0;
  // Powers the display down; false when it cannot, or when a program
  // switched DPMS off (as players do, to keep the screen on). Input powers
  // it up again.
  virtual bool powerOff() = 0;
  // Powers it up again, when it is down.
  virtual void powerOn() = 0;
};

// The X server's, on a connection of its own. nullptr with the reason in
// error when the server lacks MIT-SCREEN-SAVER.
std::unique_ptr<ServerSaver> makeX11ServerSaver(QString* error);

}  // namespace platform
