// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small windows that take the place of the ones the run-time windows open
// (the message windows, the configuration dialog) while those are not part of
// the build: each is registered only when no window of its name is.
#include <memory>
#include <vector>

#include "platform/window/Form.h"

namespace fixture {

class StandInForm : public platform::Form {
 public:
  StandInForm(const QString& name, std::vector<platform::ControlDesign> controls)
      : Form(name, platform::FormDesign{.width = 3000, .height = 2000}, std::move(controls)) {}
};

inline bool Registered(const QString& name) {
  for (platform::Form* form : platform::registeredForms()) {
    if (form->name() == name) return true;
  }
  return false;
}

class StandIns {
 public:
  // Messager with its FromText box, Reader, Config.
  StandIns() {
    need(QStringLiteral("Messager"),
         {{.name = QStringLiteral("FromText"), .kind = platform::ControlKind::TextBox, .left = 120, .top = 120,
           .width = 2000, .height = 285, .tabIndex = 1}});
    need(QStringLiteral("Reader"), {});
    need(QStringLiteral("Config"), {});
  }

 private:
  void need(const QString& name, std::vector<platform::ControlDesign> controls) {
    if (Registered(name)) return;
    forms_.push_back(std::make_unique<StandInForm>(name, std::move(controls)));
    platform::registerForm(*forms_.back());
  }

  std::vector<std::unique_ptr<StandInForm>> forms_;
};

}  // namespace fixture
