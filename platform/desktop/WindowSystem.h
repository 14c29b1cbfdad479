#pragma once
// The window operations of the desktop: stacking, system-modality, the active
// window, the pointer's place and the control under it.
#include <QPoint>
#include <memory>

class QWidget;

namespace platform {

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;
  // Puts the top-level window above every window that is not topmost, without
  // moving or resizing it; it stays there. The boxes it owns that are shown
  // (a message box that does not wait) stay above it.
  virtual void makeTopmost(QWidget* window) = 0;
  // Makes the window the only one that takes input, until it is hidden or
  // another window is made system-modal.
  virtual void setSysModal(QWidget* window) = 0;
  // Raises the top-level window and gives it the keyboard focus, as when the
  // user comes back to it.
  virtual void activate(QWidget* window) = 0;
  // The active top-level window of this program, or nullptr.
  virtual QWidget* activeWindow() = 0;
  // The pointer's position on the screen, in pixels.
  virtual QPoint cursorPos() = 0;
  // The control under a screen point: a label or line counts as the panel
  // that holds it, an inner part of a composite control as that control.
  virtual QWidget* controlAt(QPoint screenPos) = 0;
};

// The desktop's, through Qt.
std::unique_ptr<WindowSystem> makeDesktopWindowSystem();

}  // namespace platform
