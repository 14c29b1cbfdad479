// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window operations, recorded, with the active window, the pointer and
// the control under it as set.
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

#include "platform/desktop/WindowSystem.h"

namespace platform {

class FakeWindowSystem : public WindowSystem {
 public:
  void adopt(QWidget* window, WindowRole role) override;
  WindowRole roleOf(QWidget* window) override;
  void setRunMode(bool on) override { runMode_ = on; }
  bool runMode() const override { return runMode_; }
  void makeTopmost(QWidget* window) override;
  void setSysModal(QWidget* window) override;
  void activate(QWidget* window) override;
  void startedProgramEnded() override { ++programsEnded; }
  QWidget* activeWindow() override { return active; }
  QPoint cursorPos() override { return cursor; }
  QWidget* controlAt(QPoint /*screenPos*/) override { return control; }

  // The objectName of each window passed, in order ("" for none).
  std::vector<QString> topmost;
  std::vector<QString> sysModal;
  std::vector<QString> activated;
  int programsEnded = 0;
  // The role each window was adopted with, by objectName.
  std::map<QString, WindowRole> roles;
  QPointer<QWidget> active;
  QPoint cursor;
  QPointer<QWidget> control;

 private:
  bool runMode_ = false;
};

}  // namespace platform
