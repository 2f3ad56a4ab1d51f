#pragma once
// The monkey: the whole app on the recording back end and the simulated ad service, driven by a
// seeded random stream of touches, keys, dialog answers, prompt entries, screen jumps, window
// events (resizes, pause and resume, focus loss) and ad-service records, with the app's
// invariants checked after every frame. Now and then the app starts afresh on the other
// platform. The first broken invariant ends the run. The app and the stream are both
// deterministic, so the seed replays a failure event for event.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sel {

struct MonkeyOptions {
  std::uint64_t seed = 1;
  std::uint64_t events = 1'000'000;
  bool ads = true;     // the simulated ad service; off, an ad service that is never ready
  bool window = true;  // pointers through a window of changing size, pause and focus loss
};

struct MonkeySummary {
  std::uint64_t seed = 0;
  std::uint64_t events = 0;  // events run
  std::uint64_t frames = 0;
  std::vector<std::string> screens;   // every screen reached, in the order first reached
  std::size_t screensInApp = 0;       // how many the app has
  std::uint64_t mbtiTests = 0;         // complete MBTI tests from item 1, their sums checked
  std::uint64_t temperamentTests = 0;  // the same for Personality Plus
  std::uint64_t keyedTests = 0;        // of those, whose every counter was checked against the key
  std::uint64_t windowEvents = 0;      // resizes, pauses, resumes and focus losses sent
  std::uint64_t runs = 0;              // times the app was started, platform switches included
  std::uint64_t adRecords = 0;         // ad-service records handed to the app
  std::uint64_t adRecordsInjected = 0; // of those, sent by the monkey itself (other ids, floods ...)
  std::uint64_t interstitials = 0;     // interstitials that came up
  std::uint64_t interstitialCloses = 0;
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
