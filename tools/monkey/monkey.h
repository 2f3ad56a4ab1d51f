#pragma once
// The monkey: the whole app on the recording back end, driven by a seeded random stream of
// touches, keys, dialog answers, prompt entries and screen jumps, with the app's invariants
// checked after every frame. The first broken invariant ends the run. The app and the stream are
// both deterministic, so the seed replays a failure event for event.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sel {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  std::uint64_t events = 1'000'000;
};

struct MonkeySummary {
  std::uint64_t seed = 0;
  std::uint64_t events = 0;  // events run
  std::uint64_t frames = 0;
  std::vector<std::string> screens;   // every screen reached, in the order first reached
  std::size_t screensInApp = 0;       // how many the app has
  std::uint64_t mbtiTests = 0;         // complete MBTI tests from item 1, their sums checked
  std::uint64_t temperamentTests = 0;  // the same for Personality Plus
  double seconds = 0;
  double eventsPerSecond = 0;
};

struct MonkeyFailure {
  std::uint64_t seed = 0;
  std::uint64_t event = 0;  // index from 0 of the event in which the invariant broke
  std::uint64_t frame = 0;  // frames the app had run by then
  std::string screen;
  std::string what;
  std::vector<std::string> recent;  // the events up to the failing one, oldest first
};

struct MonkeyResult {
  MonkeySummary summary;
  std::optional<MonkeyFailure> failure;
};

[[nodiscard]] MonkeyResult runMonkey(const MonkeyOptions& options);

[[nodiscard]] std::string describe(const MonkeySummary& s);
[[nodiscard]] std::string describe(const MonkeyFailure& f);

}  // namespace sel
