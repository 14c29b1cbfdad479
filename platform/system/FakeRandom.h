// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Random numbers from a script.
#include <deque>

#include "platform/system/RandomSource.h"

namespace platform {

class FakeRandom : public RandomSource {
 public:
  void randomize() override { ++randomizeCount; }
  double rnd() override;

  std::deque<double> values;  // taken one per rnd(); `fallback` once empty
  double fallback = 0.0;
  int randomizeCount = 0;
};

}  // namespace platform
