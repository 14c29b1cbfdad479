// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The session's obstacles as the test scripts them; counts the questions.
#include "platform/desktop/SaverSession.h"

namespace platform {

class FakeSaverSession : public SaverSession {
 public:
  QString problem() override {
    ++asked;
    return answer;
  }

  QString answer;
  int asked = 0;
};

}  // namespace platform
