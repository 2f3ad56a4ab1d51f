// The monkey over the whole app with the simulated ad service and window events: a million
// seeded random events per seed (a quarter of that in the sanitizer build, which runs it about
// ten times slower), with every invariant of tools/monkey checked after every frame. A failure
// names its seed and event; the command
// `selvarin_monkey --seed N --events M` replays it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <iostream>

#include "monkey/monkey.h"

#ifndef SELVARIN_MONKEY_EVENTS
#define SELVARIN_MONKEY_EVENTS 1'000'000
#endif

namespace sel {
namespace {

class MonkeyRun : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(MonkeyRun, SeededRandomEventsBreakNoInvariant) {
  const MonkeyResult r = runMonkey({GetParam(), SELVARIN_MONKEY_EVENTS});
  std::cout << describe(r.summary) << std::endl;
  RecordProperty("frames", static_cast<int>(r.summary.frames));
  RecordProperty("events_per_second", static_cast<int>(std::lround(r.summary.eventsPerSecond)));
  ASSERT_FALSE(r.failure) << describe(*r.failure);
  // A run that never got there would check nothing: every screen, and whole tests of both kinds.
  EXPECT_EQ(r.summary.screens.size(), r.summary.screensInApp);
  EXPECT_GT(r.summary.mbtiTests, 0u);
  EXPECT_GT(r.summary.temperamentTests, 0u);
  // ... and tests checked answer by answer against the key, interstitials shown and closed,
  // records of every kind handed over, the window resized and paused, the app restarted.
  EXPECT_GT(r.summary.keyedTests, r.summary.mbtiTests / 2);
  EXPECT_GT(r.summary.interstitials, 0u);
  EXPECT_GT(r.summary.interstitialCloses, 0u);
  EXPECT_GT(r.summary.adRecordsInjected, 0u);
  EXPECT_GT(r.summary.windowEvents, 0u);
  // A restart comes about once in a hundred thousand events: the shorter sanitizer run may see none.
  if (SELVARIN_MONKEY_EVENTS >= 1'000'000) {
    EXPECT_GT(r.summary.runs, 1u);
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::Values(std::uint64_t{1}, std::uint64_t{20240611},
                                                             std::uint64_t{987654321}));

}  // namespace
}  // namespace sel
