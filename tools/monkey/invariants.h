#pragma once
// What the two soaks check besides their own bookkeeping: the monkey (the app on the recording
// back end with the simulated ad service) and the SDL-layer soak of the tests (the real window
// fed with synthesised SDL events) both put an AdTap between the app and its ad service and
// look at every frame with these checks. The monkey's own checks of the screens, the state and
// what is drawn follow them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/runtime.h"
#include "engine/services.h"
#include "platform/simulated/simulated_ad_service.h"
#include "shell/app_state.h"

namespace sel {

// Passes every call on to the service below and every record up, and keeps what the checks
// need: the ids the app gave, the requests of the frame, the records handed over since the last
// poll. Records put in with inject() come up with the service's own at the next poll.
class AdTap final : public AdService {
 public:
  explicit AdTap(AdService& inner) : inner_(inner) {}

  void initialise(std::string_view interstitialId, std::string_view appId) override;
  void loadInterstitial() override;
  void showInterstitial() override;
  std::string interstitialStatus() override { return inner_.interstitialStatus(); }
  void loadRewardedVideo(std::string_view rewardedId) override;
  std::string rewardedVideoStatus() override { return inner_.rewardedVideoStatus(); }
  void showBanner() override { inner_.showBanner(); }
  void hideBanner() override { inner_.hideBanner(); }
  void addBanner(std::string_view bannerId, int sizeKind, float x, float y) override;
  void moveBanner(float x, float y) override { inner_.moveBanner(x, y); }
  float bannerWidth() override { return inner_.bannerWidth(); }
  float bannerHeight() override { return inner_.bannerHeight(); }
  std::vector<AdEvent> takeEvents() override;
  [[nodiscard]] bool eventsOnTheirWay() const override { return !injected_.empty() || inner_.eventsOnTheirWay(); }

  void inject(AdEvent e) { injected_.push_back(std::move(e)); }

  // After every frame. `sim` is the simulated service below, when it is; `releases` is how many
  // pointer releases reached the app in the frame; `ios` the platform the run reports.
  // Empty when all holds, else what broke.
  [[nodiscard]] std::string endFrame(const DeviceInfo& device, const SimulatedAdService* sim,
                                     int releases, bool ios);

  struct Counts {
    std::uint64_t records = 0;   // handed to the app, injected ones included
    std::uint64_t injected = 0;
    std::uint64_t foreign = 0;   // from another sender, or without a type
    std::uint64_t closes = 0;    // "interstitial_closed" from the ad service's id
    std::uint64_t showRequests = 0;
    std::uint64_t interstitials = 0;  // times the simulated interstitial came up
  };
  [[nodiscard]] const Counts& counts() const noexcept { return counts_; }

 private:
  AdService& inner_;
  std::vector<AdEvent> injected_;
  Counts counts_;
  std::string appId_, interstitialId_, rewardedId_, bannerId_;
  bool initialised_ = false;
  int closesTaken_ = 0;      // in the last batch of records
  int loadsSinceTake_ = 0;   // interstitial loads asked for since that batch
  int showsThisFrame_ = 0;
  bool bannerLoaded_ = false;  // a loaded "banner_load" reached the app since the last add
  bool showing_ = false;
};

// The numbers the test and result screens show, against the app state: the item number is
// `soal`; each percentage line is its counter's share; `hasil` is what the counters give.
// Call after a frame that stayed on one screen (a change of screen may reset the state after
// the frame was drawn). Empty when all holds.
[[nodiscard]] std::string checkShownNumbers(Runtime& rt, const AppState& st);

// The MBTI type the eight counters give: strict comparisons, a tie goes to E, N, F and P.
[[nodiscard]] std::string mbtiTypeOf(const AppState& st);

// Nothing is held that the user does not hold: `keys` holds, per Key, whether it is down
// under a finger. Empty when all holds.
[[nodiscard]] std::string checkNothingHeldBeyond(const Runtime& rt, const std::array<bool, kKeyCount>& keys,
                                                 bool pointerDown);

// --- the monkey's checks ----------------------------------------------------------------------

// The MBTI counters, in the order the monkey keeps them.
inline constexpr std::array<char, 8> kMbtiLetters{'i', 'e', 's', 'n', 't', 'f', 'j', 'p'};
[[nodiscard]] int mbtiLetterIndex(char letter);

// What each screen may hold and what the app may draw, built once from the real screen list:
// each layout's classes with their counts, and the texts of the content, of the elements'
// captions and of the app itself.
class ScreenRules {
 public:
  explicit ScreenRules(const std::vector<ScreenDef>& screens);

  [[nodiscard]] std::size_t screenCount() const noexcept { return layouts_.size(); }
  [[nodiscard]] const std::string& screenId(std::size_t index) const { return layouts_[index].id; }

  // The current screen is the list's, and none of its elements is one its layout lacks or has
  // fewer of.
  [[nodiscard]] std::string checkScreen(const Runtime& rt) const;
  // The counters stay in range (the letters while they hold test answers only), `hasil` holds a
  // type, a temperament or nothing.
  [[nodiscard]] std::string checkState(const AppState& st, bool lettersTrusted) const;
  // Every command drawn at a place that is a number, every text one the app may draw.
  [[nodiscard]] std::string checkDrawList(Runtime& rt, const AppState& st) const;

 private:
  // A text followed by a whole number, and by "%" for the result lines.
  struct Numbered {
    std::string prefix;
    bool percent;
  };
  struct Layout {
    std::string id;
    std::vector<std::pair<std::string_view, int>> classes;
  };
  void add(std::initializer_list<std::string_view> texts);
  void addContent(const std::vector<ScreenDef>& screens);
  void addFixedTexts();
  [[nodiscard]] std::string checkText(Runtime& rt, const AppState& st, const DrawCmd& c) const;
  [[nodiscard]] bool knownText(Runtime& rt, const AppState& st, const DrawCmd& c) const;

  std::unordered_set<std::string> exact_;
  std::vector<Numbered> numbered_;
  std::unordered_set<std::string> results_;  // what `hasil` may hold, "" included
  std::vector<Layout> layouts_;
};

// The prompt's field holds a whole number, a lone sign or nothing, never more than the twelve
// characters it takes.
[[nodiscard]] std::string checkPrompt(const Dialogs& dialogs);

// A test answered from item 1 to its end: its item number one past the last, each MBTI pair
// summing to its 15 items, the four columns to the 40.
[[nodiscard]] std::string checkMbtiSums(const AppState& st);
[[nodiscard]] std::string checkTemperamentSums(const AppState& st);
// The counters against what the key gives for the answers seen: the letters in kMbtiLetters
// order, jwbA .. jwbD.
[[nodiscard]] std::string checkMbtiKey(const AppState& st, const std::array<int, 8>& expected);
[[nodiscard]] std::string checkTemperamentKey(const AppState& st, const std::array<int, 4>& expected);

}  // namespace sel
