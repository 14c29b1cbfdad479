// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard focus going back where it came from. When a top-level window
// of the program closes while it has the focus (a message box, an editor, the
// about box, the password box of the configuration dialog), the window that
// was active when it came up gets the focus back, and comes to the front: on
// a bare X server nobody else would give it, and the keys would go to
// whatever lies under the pointer. A window manager does the same by itself.
// Only an ordinary window gets it back, and only while no window of the
// running saver is up: those keep their own focus. The same holds when a
// program started from a window ends, its window with it.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>
#include <vector>

#include "platform/desktop/WindowRole.h"

namespace platform {

class FocusReturn : public QObject {
 public:
  explicit FocusReturn(std::function<WindowRole(QWidget*)> roleOf);
  // Another program's window, started from one of ours, has gone: when the
  // X server's focus went to no window with it, the window that had the
  // focus last gets it back.
  void startedProgramEnded();

 protected:
  // Watches every widget of the application for a window shown or hidden.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void shown(QWidget* window);
  void hidden(QWidget* window);
  // The window that was active when this one came up, or the one before it
  // where that one is gone from the screen too; nullptr for none.
  QWidget* openerOf(QWidget* window);
  bool saverWindowShown();
  void giveBack();

  std::function<WindowRole(QWidget*)> roleOf_;
  std::vector<std::pair<QPointer<QWidget>, QPointer<QWidget>>> openers_;  // window, opener
  QPointer<QWidget> lastActive_;  // the window activated last
};

}  // namespace platform
