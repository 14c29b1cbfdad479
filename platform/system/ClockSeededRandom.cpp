// SPDX-License-Identifier: GPL-3.0-or-later
#include <chrono>
#include <random>

#include "platform/system/RandomSource.h"

namespace platform {

namespace {

class ClockSeededRandom : public RandomSource {
 public:
  // The count goes into the seed too, so that two reseeds within one tick of
  // the clock still give different draws (a draw that finds no record is
  // repeated after reseeding).
  void randomize() override {
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::seed_seq seed{static_cast<unsigned long long>(now), ++reseeds_};
    engine_.seed(seed);
  }
  // 53 random bits scaled below 1: never 1.0, unlike a rounded distribution.
  double rnd() override { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

 private:
  std::mt19937_64 engine_;
  unsigned long long reseeds_ = 0;
};

}  // namespace

std::unique_ptr<RandomSource> makeClockSeededRandom() { return std::make_unique<ClockSeededRandom>(); }

}  // namespace platform
