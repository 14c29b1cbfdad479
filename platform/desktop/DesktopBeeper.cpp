// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>

#include "platform/desktop/Beeper.h"

namespace platform {

namespace {

class DesktopBeeper : public Beeper {
 public:
  void beep() override { QApplication::beep(); }
};

}  // namespace

std::unique_ptr<Beeper> makeDesktopBeeper() { return std::make_unique<DesktopBeeper>(); }

}  // namespace platform
