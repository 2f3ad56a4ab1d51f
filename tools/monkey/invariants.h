#pragma once
// What the two soaks check besides their own bookkeeping: the monkey (the app on the recording
// back end with the simulated ad service) and the SDL-layer soak of the tests (the real window
// fed with synthesised SDL events) both put an AdTap between the app and its ad service and
// look at every frame with these checks.
#include <array>
#include <cstdint>
#include <string>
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

}  // namespace sel
