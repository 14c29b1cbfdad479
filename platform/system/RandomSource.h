// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The random source: Randomize and Rnd.
#include <memory>

namespace platform {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  // Reseeds the generator from the clock.
  virtual void randomize() = 0;
  // The next number, uniform in [0, 1).
  virtual double rnd() = 0;
};

// A 64-bit Mersenne twister reseeded from the high-resolution clock.
std::unique_ptr<RandomSource> makeClockSeededRandom();

}  // namespace platform
