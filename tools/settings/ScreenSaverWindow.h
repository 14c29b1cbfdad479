// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Screen Saver window, of the classic desktop-settings kind: the
// system's screen saver by its description, on or off, the delay in
// minutes and the time until the monitor is powered off, with "Test" and
// "Setup..." for the chosen module. OK writes the entries to WIN.INI and
// system.ini, where the idle watcher picks them up at once. F1 opens its
// topic of the application's help file.
#include <QDialog>
#include <optional>

#include "tools/settings/SystemSaver.h"

class QCheckBox;
class QKeyEvent;
class QComboBox;
class QLabel;
class QSpinBox;

namespace settings {

// The help file's topic on the window.
inline constexpr int kScreenSaverHelpContext = 13;

class ScreenSaverWindow : public QDialog {
 public:
  // hasDpms: whether the display can power its monitor down; nullopt when
  // that is not known.
  explicit ScreenSaverWindow(std::optional<bool> hasDpms);

  // What the controls say now.
  SystemSaver chosen() const;

 protected:
  // OK: writes what changed; a failure is said and the window stays open.
  void accept() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void fillModules();
  void startChosen(const QString& mode);

  SystemSaver before_;
  QString shownFirst_;
  QComboBox* name_;
  QCheckBox* active_;
  QSpinBox* delay_;
  QSpinBox* powerOff_;
  QLabel* powerNote_;
};

}  // namespace settings
