// SPDX-License-Identifier: GPL-3.0-or-later
// The classic timer: Enabled and Interval decide whether it ticks; one tick is
// one handler call, through the error guard.
#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/window/Dispatch.h"
#include "platform/FakeServices.h"
#include "platform/window/Timer.h"

namespace {

TEST(TimerTest, ItRunsOnlyWhileEnabledWithAnIntervalAboveZero) {
  const struct {
    int interval;
    bool enabled;
    bool running;
  } cases[] = {{1000, true, true}, {1000, false, false}, {0, true, false}, {0, false, false}};
  for (const auto& c : cases) {
    platform::Timer timer(nullptr, c.interval, c.enabled);
    EXPECT_EQ(timer.running(), c.running) << c.interval << " " << c.enabled;
    EXPECT_EQ(timer.enabled(), c.enabled);
    EXPECT_EQ(timer.interval(), c.interval);
  }
}

TEST(TimerTest, IntervalZeroSwitchesItOffWithoutClearingEnabled) {
  platform::Timer timer(nullptr, 0, true);
  timer.setInterval(50);
  EXPECT_TRUE(timer.running());
  timer.setInterval(0);
  EXPECT_FALSE(timer.running());
  EXPECT_TRUE(timer.enabled());
  timer.setInterval(64000);
  EXPECT_TRUE(timer.running());
  timer.setEnabled(false);
  EXPECT_FALSE(timer.running());
  EXPECT_EQ(timer.interval(), 64000);
  timer.setEnabled(true);
  EXPECT_TRUE(timer.running());
}

TEST(TimerTest, ATickCallsTheHandlerAndReportsItsErrors) {
  platform::Fakes& fakes = platform::installFakes();
  platform::Timer timer(nullptr, 1000, true);
  timer.tick();  // no handler yet: nothing happens
  int ticks = 0;
  timer.onTick([&] {
    if (++ticks == 2) throw std::runtime_error("Error retrieving Quote");
  });
  timer.tick();
  timer.tick();
  timer.tick();
  EXPECT_EQ(ticks, 3);
  ASSERT_EQ(fakes.messageBoxes->shown.size(), 1u);
  EXPECT_TRUE(timer.running()) << "an error does not stop the timer";
}

// A handler showing a modal box runs a nested event loop; the ticks that
// come meanwhile are dropped instead of running a second handler inside it.
TEST(TimerTest, TicksDuringAnotherHandlerAreDropped) {
  platform::installFakes();
  platform::Timer timer(nullptr, 50, true);
  int ticks = 0;
  timer.onTick([&] { ++ticks; });
  platform::guarded([&] { timer.tick(); });
  EXPECT_EQ(ticks, 0);
  timer.tick();
  EXPECT_EQ(ticks, 1);
}

}  // namespace
