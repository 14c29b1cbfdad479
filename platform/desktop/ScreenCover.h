// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plain window over every monitor that keeps the desktop out of sight and
// out of reach while a guarded run is missing: the idle watcher's own lock.
#include <QString>
#include <functional>
#include <memory>

namespace platform {

class ScreenCover {
 public:
  virtual ~ScreenCover() = default;
  // Maps the cover, black, over the union of all monitors, above the windows
  // there now; the run's windows come above it, and it keeps itself above
  // every other window that comes up later. It takes the
  // keyboard focus from the window that had it, and every key and button
  // that no other program grabs is caught for it, so that keys typed the
  // moment a run over it is gone reach no other program's window; it grabs
  // nothing actively, so a run over it grabs as it wants. Should this
  // program die meanwhile, the cover and that catch stay until a copy
  // started again takes over (leftBehind).
  virtual void show() = 0;
  // Raises the cover above every window, gives it the keyboard focus and
  // grabs keyboard and pointer for it, retrying until had (InputLock.h).
  // Shows it first when hidden.
  virtual void lock() = 0;
  // Lets keyboard and pointer go. The cover stays, and keeps the focus, so
  // that keys typed until the next program grabs reach no other window.
  virtual void unlock() = 0;
  // Over the locked cover, in the middle of the primary monitor: a box with
  // the message and a masked entry that has the keys; Enter hands what was
  // typed to onEntry and empties the entry. Without onEntry the box shows the
  // message with the entry shut (a wait). Replaces an earlier box; hide()
  // takes it away.
  virtual void askPassword(const QString& message, std::function<void(const QString& entry)> onEntry) = 0;
  // Unmaps the cover, lets all input go and gives the focus back to the
  // window it took it from, when that one is still on the screen.
  virtual void hide() = 0;
  virtual bool shown() const = 0;
  virtual bool locked() const = 0;
  // While this cover is hidden: a cover that a copy of this program left on
  // the screen as it died is up there, so the screen was locked when it
  // died. This cover showing ends it, once this one is over it.
  virtual bool leftBehind() = 0;
};

// A window that the window manager does not manage, on a connection of the
// cover's own. While it is up, the X server keeps it on the screen when this
// program dies (LeftCover.h).
std::unique_ptr<ScreenCover> makeX11ScreenCover();

}  // namespace platform
