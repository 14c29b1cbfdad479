#pragma once
// The running saver's windows, stacked and focused by the program itself:
// no window manager handles them. A check reads the desktop's stacking order
// and the keyboard focus from the X server and restacks or refocuses only
// what is out of place. Checks run when the X server reports a change among
// the desktop's windows or of the focus of these, when one of them comes up
// or goes, and once a second besides; asking for one when nothing changed
// costs nothing.
#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/desktop/StackOrder.h"
#include "platform/desktop/WindowRole.h"

namespace platform {

class RunTimeStacking : public QObject, public QAbstractNativeEventFilter {
 public:
  RunTimeStacking();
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
  std::vector<const Kept*> shown();
  std::vector<StackedWindow> readStack(const std::vector<const Kept*>& windows, std::uint32_t* focus);
  void checkOnX(const std::vector<const Kept*>& windows);
  void checkInToolkit(const std::vector<const Kept*>& windows);
  // The window that should have the keyboard focus, given the one of this
  // program's that has it (nullptr: none of its windows).
  const Kept* focusTarget(const std::vector<const Kept*>& windows, QWidget* focused) const;

  std::vector<Kept> kept_;
  std::uint64_t fronts_ = 0;
  // Another program's windows that were there when the backdrop was last
  // brought to the front.
  QSet<std::uint32_t> earlier_;
  bool backdropToFront_ = false;
  bool changed_ = true;
  bool filtering_ = false;
  std::uint32_t root_ = 0;
  QTimer soon_;
  QTimer period_;
};

}  // namespace platform
