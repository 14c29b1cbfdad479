// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop as users run one: the openbox window manager and a tint2 panel
// (taskbar, clock, tray) on the display that DISPLAY names when it starts,
// for as long as the object lives.
#include <QProcess>
#include <QRect>
#include <QString>

namespace e2e {

class WindowManagerSession {
 public:
  WindowManagerSession() = default;
  WindowManagerSession(const WindowManagerSession&) = delete;
  WindowManagerSession& operator=(const WindowManagerSession&) = delete;
  ~WindowManagerSession();

  // Starts both and waits until openbox manages the screen and the panel is
  // on it; false with a reason in error() otherwise.
  bool start();
  // The panel's place on the screen, in pixels.
  QRect panel() const { return panel_; }
  QString error() const { return error_; }

 private:
  bool startProgram(QProcess& process, const QString& program, const QStringList& arguments);

  QProcess openbox_;
  QProcess tint2_;
  QRect panel_;
  QString error_;
};

}  // namespace e2e
