// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// End, recorded.
#include "platform/window/ProgramEnd.h"

namespace platform {

// Follows the contract of End as far as it concerns other services: the
// input lock in force is released.
class FakeProgramEnd : public ProgramEnd {
 public:
  void end() override;
  void endAfterError() override;
  bool ended() const override { return calls > 0; }
  int exitStatus() const override { return status; }

  int calls = 0;
  int status = 0;
};

}  // namespace platform
