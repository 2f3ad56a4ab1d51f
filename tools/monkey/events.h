#pragma once
// The monkey's stream: its dice, which event comes next, where the pointer goes, the entries it
// types, and the events as they went, kept for the report of a failure. Plain arithmetic on the
// engine keeps a seed's stream the same everywhere.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine/dialogs.h"
#include "engine/input.h"
#include "engine/runtime.h"

namespace sel::monkey {

class Dice {
 public:
  explicit Dice(std::uint64_t seed) : rng_(seed) {}
  std::uint64_t next() { return rng_(); }
  std::uint64_t below(std::uint64_t n) { return rng_() % n; }
  bool chance(double p) { return static_cast<double>(rng_() >> 11) * 0x1.0p-53 < p; }
  float coord(float max) { return static_cast<float>(static_cast<double>(rng_() >> 11) * 0x1.0p-53 * max); }

 private:
  std::mt19937_64 rng_;
};

// --- which event comes next -------------------------------------------------------------------

// What the choice of the next event looks at.
struct Situation {
  bool paused = false;
  bool adUp = false;      // the interstitial is on show
  bool diligent = false;  // the monkey answers the test on screen, for a stretch
  std::optional<Dialogs::Kind> dialog;
  bool focusTargets = false;  // something to answer on screen (looked at when diligent only)
  bool window = true;         // window events are on
  bool ads = true;            // ad-service events are on
};

struct Choice {
  enum class Kind : std::uint8_t {
    Resume, CloseAd, Press, Move, Release, Tap, FocusTap, KeyDown, KeyUp, KeyHold, DialogKey,
    Answer, Enter, Jump, Window, Ads, Restart, Frames
  };
  Kind kind = Kind::Frames;
  Dialogs::Button button = Dialogs::Button::Ok;  // for Answer
  int frames = 1;                                // for Frames
};

// A monkey is wild or, for a stretch, diligent: then it mostly answers the test on screen, so
// that whole tests get done and their sums checked. An interstitial on show is mostly closed
// soon, by its close control or by Back; a pause mostly ends soon.
[[nodiscard]] Choice nextEvent(Dice& dice, const Situation& s);

// The keys an element or the focus understands.
[[nodiscard]] Key elementKey(Dice& dice);
// The keys a dialog understands.
[[nodiscard]] Key dialogKey(Dice& dice);
// Entries a user might type into the counter prompt, sensible or not.
[[nodiscard]] std::string randomEntry(Dice& dice);

// Window sizes: most are ordinary, some are slivers and a few a single pixel.
struct Size {
  int w, h;
};
[[nodiscard]] Size windowSize(Dice& dice);

// --- where the pointer goes -------------------------------------------------------------------

// A point in design units and where it is in the window's pixels.
struct Point {
  float x, y;
  std::string_view target;
  std::string caption;
  float px = 0, py = 0;
};

// The window's pixel over a design point: as a touch gives it, or rounded as a mouse does.
[[nodiscard]] Point onWindow(Dice& dice, const Letterbox& l, Point p);
[[nodiscard]] Point centreOf(Dice& dice, const Letterbox& l, const Element& e);
// A dialog's button, an element, anywhere in the design or (with window events on) anywhere
// in the window of `w` x `h` pixels.
[[nodiscard]] Point pickPoint(Dice& dice, Runtime& rt, const Letterbox& l, bool window, int w, int h);
// The answers of the test on screen, and the ways into the tests from the menu.
[[nodiscard]] bool focusTarget(std::string_view screen, std::string_view cls);

// --- the events as they went ------------------------------------------------------------------

enum class Act : std::uint8_t {
  Press, Move, Release, Tap, KeyDown, KeyUp, KeyHold, DialogKey, Answer, Enter, Jump, Frames,
  Resize, Pause, Resume, Blur, AdRecord, AdOptions, CloseAd, Restart
};

struct Logged {
  std::uint64_t index = 0;
  Act act = Act::Frames;
  float x = 0, y = 0;    // design units
  float px = 0, py = 0;  // window pixels
  Key key = Key::Back;
  Dialogs::Button button = Dialogs::Button::Ok;
  int frames = 0;     // frames the event ran
  bool taken = true;  // the dialog took the answer
  bool toAd = false;  // the interstitial took it
  std::string_view target;
  std::string text;
};

[[nodiscard]] std::string formatted(const Logged& l);
[[nodiscard]] std::string shortened(const std::string& s);

// The last events, the current one included.
class EventLog {
 public:
  static constexpr std::size_t kRecent = 24;
  Logged& start(std::uint64_t index, Act a);
  Logged& at(std::uint64_t index) { return recent_[index % kRecent]; }
  // Those up to `index`, oldest first, written out.
  [[nodiscard]] std::vector<std::string> upTo(std::uint64_t index) const;

 private:
  std::array<Logged, kRecent> recent_{};
};

}  // namespace sel::monkey
