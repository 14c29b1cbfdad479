// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the screen saver can come on by itself in this session, as the
// settings ask when the owner makes Glimmerby the system's screen saver.
#include <QString>
#include <memory>

namespace platform {

class SaverSession {
 public:
  virtual ~SaverSession() = default;
  // Why Glimmerby's watcher cannot start the screen saver here (a Wayland
  // session, another screen saver on the bus or the display), in words for a
  // box that say what to do; empty when nothing stands in its way.
  virtual QString problem() = 0;
};

// The session's own: its type, its bus and its display.
std::unique_ptr<SaverSession> makeDesktopSaverSession();

}  // namespace platform
