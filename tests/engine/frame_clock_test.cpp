// The fixed-step clock that every back end runs the logic by.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/frame_clock.h"

namespace sel {
namespace {

constexpr double kReset = -1e9;  // in a case's calls: reset() instead of advance()

TEST(FrameClock, StepsAtSixtyASecondWithoutMakingUpTimeAway) {
  struct Case {
    const char* what;
    std::vector<double> calls;  // seconds handed to advance, in steps of 1/60 (or kReset)
    std::vector<int> steps;     // what each advance returned
  };
  const std::vector<Case> cases{
      {"the first call is one step, however long the wait before it", {500}, {1}},
      {"a step of time each call", {0, 1, 1, 1}, {1, 1, 1, 1}},
      {"half steps add up", {0, 0.5, 0.5, 0.5, 0.5}, {1, 0, 1, 0, 1}},
      {"a late call runs what it owes", {0, 2.5, 0.6}, {1, 2, 1}},
      {"a long sleep counts every step it slept through", {0, 60, 1}, {1, 60, 1}},
      {"a fraction left over waits for the next call", {0, 5.5, 0.6}, {1, 5, 1}},
      {"no time, or time going backwards, runs nothing", {0, 0, -3, 0.6, 0.6}, {1, 0, 0, 0, 1}},
      {"after a reset the next call is one step again", {0, 1, kReset, 300, 1}, {1, 1, 1, 1}},
      {"a reset forgets what was owed", {0, 0.9, kReset, 0, 0.2}, {1, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FrameClock clock;
    std::vector<int> got;
    for (const double steps : c.calls) {
      if (steps == kReset) {
        clock.reset();
      } else {
        got.push_back(clock.advance(steps * FrameClock::kStep));
      }
    }
    EXPECT_EQ(got, c.steps);
  }
}

// Over a long run at an uneven display rate, the logic keeps to sixty steps a second.
TEST(FrameClock, AnUnevenDisplayRateStillGivesSixtyStepsASecond) {
  FrameClock clock;
  int steps = clock.advance(0);
  double seconds = 0;
  for (int k = 0; k < 6000; ++k) {
    const double dt = (k % 3 == 0 ? 7.0 : k % 3 == 1 ? 23.0 : 13.0) / 1000;  // 43 ms per three
    seconds += dt;
    steps += clock.advance(dt);
  }
  EXPECT_NEAR(steps, seconds * kFramesPerSecond, 2);
}

}  // namespace
}  // namespace sel
