// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The running saver's windows, stacked and focused by the program itself:
// no window manager handles them. A check reads the desktop's stacking order
// and the keyboard focus from the X server and restacks or refocuses only
// what is out of place. Checks run when the X server reports a change among
// the desktop's windows or of the focus of these, when one of them comes up
// or goes, and once a second besides; asking for one when nothing changed
// costs nothing. Nothing waits for the X server's answers: they are taken
// as they come, so that a busy server never holds up the strip.
#include <QAbstractNativeEventFilter>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/desktop/StackOrder.h"
#include "platform/desktop/WindowRole.h"
#include "platform/desktop/XAnswers.h"

struct xcb_res_query_client_ids_reply_t;

namespace platform {

class RunTimeStacking : public QObject, public QAbstractNativeEventFilter {
 public:
  // startedHere: whether a process is this one, one the run started (the
  // saver underneath) or one of their descendants. Only the windows of such
  // processes may come up above the backdrop; every other program's window
  // is kept below it, whenever it comes up and however often it raises
  // itself.
  explicit RunTimeStacking(std::function<bool(std::int64_t pid)> startedHere);
  ~RunTimeStacking() override;

  // Takes the top-level window in with its role. Once in, showing it brings
  // it to the front.
  void adopt(QWidget* window, WindowRole role);
  // Managed for a window not taken in.
  WindowRole roleOf(const QWidget* window) const;
  // The window goes to the front of its role's place and, when its role takes
  // the focus, has it from now on. The backdrop goes above every other
  // program's window there is now; those that come later lie above it.
  void bringToFront(QWidget* window);
  // Checks soon that every window is in its place, when anything changed.
  void keepInPlace();

  // The X server's reports of the root window's children and of the focus.
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Kept {
    QPointer<QWidget> window;
    WindowRole role = WindowRole::Managed;
    std::uint64_t front = 0;  // when it was last brought to the front
  };

  void changed();
  void check();
  void watchRoot(std::uint32_t window);
  // The kept windows on the screen; one gone while a reading was out is
  // left out.
  std::vector<const Kept*> shown();
  // The desktop's stacking and the focus are asked of the X server and
  // taken as the answers come; the windows are put in place once all are in.
  void readStack(const std::vector<const Kept*>& windows);
  void takeTree(const xcb_query_tree_reply_t* tree);
  void takeFocus(const xcb_get_input_focus_reply_t* focused);
  void putInPlace();
  void checkInToolkit(const std::vector<const Kept*>& windows);
  // A window of another program that came up during the run belongs to the
  // saver underneath: the window itself, or (a window manager's frame) a
  // window in it, was made by a process the run started. Asked for the
  // stack's entry at that place.
  void askIfOfTheSaverUnderneath(std::size_t place);
  void askIfInItsFrame(std::size_t place, const xcb_query_tree_reply_t* frame);
  void takeAsTheSaverUnderneaths(std::size_t place);
  bool madeByTheSaverUnderneath(std::uint32_t window);
  bool madeByTheSaverUnderneath(const xcb_res_query_client_ids_reply_t* owner);
  // An ordinary window of another program, on the screen: not the root, not
  // one of this program's or the saver underneath's, not an unmanaged one
  // (a window manager's own, the idle watcher's cover).
  bool applicationWindow(std::uint32_t window);
  // The last such window that had the keyboard focus during the run.
  void noteFocusBefore();
  // When the run's last window goes, the focus goes back to the window that
  // had it, unless another such window (a window manager's choice) has it
  // now: on a bare server it would be left on the root, where keys reach
  // whatever lies under the pointer.
  void giveFocusBack();
  // X hands a destroyed window's id to the next client that connects: a
  // window created with it, or one that goes, is nothing that was known of it.
  void forget(std::uint32_t window);
  // Says once in the log when another program's window keeps coming up above
  // the backdrop.
  void noteRaisedAbove(const std::vector<StackedWindow>& stack);
  // A window of another program found before that raised itself goes back
  // below the backdrop at once, without waiting for the next check.
  void putBackBelow(std::uint32_t window);
  // Counts one more time the window was put back; says so once in the log.
  void tellOfRaiser(std::uint32_t window);
  // The server fills the window with its colour itself wherever a window
  // above it goes away, before the toolkit repaints it: nothing of the one
  // that went stays on the screen meanwhile.
  void fillByServer(QWidget* window);
  // The window that should have the keyboard focus, given the one of this
  // program's that has it (nullptr: none of its windows).
  const Kept* focusTarget(const std::vector<const Kept*>& windows, QWidget* focused) const;

  // The desktop's windows and the focus as the last reading found them.
  struct Reading {
    std::vector<StackedWindow> kept;   // this program's shown when asked, with their roles
    std::vector<StackedWindow> stack;  // from the bottom up
    std::vector<bool> draws;           // mapped and drawing, by place in the stack
    QRect screen;
    std::uint32_t focus = 0;
    bool focusOfAnApplication = false;
    bool complete = false;
    // Taken when the backdrop was to be brought to the front, and how often
    // it had been by then.
    bool snapshot = false;
    std::uint64_t backdropFronts = 0;
  };

  std::vector<Kept> kept_;
  std::uint64_t fronts_ = 0;
  // Another program's windows that were there when the backdrop was last
  // brought to the front.
  QSet<std::uint32_t> earlier_;
  std::function<bool(std::int64_t pid)> startedHere_;
  QSet<std::uint32_t> saverUnderneath_;
  // Other programs' windows that came up during the run, as last found.
  QSet<std::uint32_t> foreign_;
  QHash<std::uint32_t, int> raisedAbove_;
  std::uint32_t focusSeen_ = 0;
  std::uint32_t focusBefore_ = 0;
  bool backdropToFront_ = false;
  std::uint64_t backdropFronts_ = 0;
  Reading reading_;
  bool readingOut_ = false;
  XAnswers answers_;
  bool changed_ = true;
  bool filtering_ = false;
  std::uint32_t root_ = 0;
  QTimer soon_;
  QTimer period_;
};

}  // namespace platform
