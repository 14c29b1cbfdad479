// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An ordinary window of the desktop (another program's), shown by the helper
// program e2e-desktop-window on the display that DISPLAY names, for as long as
// the object lives.
#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>

namespace e2e {

inline const QColor kDesktopWindowColour = QColor(203, 77, 161);
inline const QString kDesktopWindowTitle = QStringLiteral("glimmerby-e2e-desktop-window");

class DesktopWindow {
 public:
  DesktopWindow() = default;
  DesktopWindow(const DesktopWindow&) = delete;
  DesktopWindow& operator=(const DesktopWindow&) = delete;
  ~DesktopWindow();

  // Shows the window at place (a window manager may move it a little) and
  // waits until it is painted on the screen; false otherwise.
  bool show(const QRect& place);
  // Maps it at place without waiting for it to be seen (under another
  // program's windows); false when it did not come up.
  bool map(const QRect& place);
  // The id of its own X window, once shown, among others of its name.
  QString id() const { return id_; }
  // Gives it the keyboard focus, as a click on it would; false when xdotool
  // could not.
  bool focus() const;
  // How many keys it has received so far.
  int keysReceived();

 private:
  QProcess process_;
  QString id_;
  int keys_ = 0;
};

// How many pixels of the screen show the desktop window's colour.
int desktopWindowPixels(const QImage& screen);

}  // namespace e2e
