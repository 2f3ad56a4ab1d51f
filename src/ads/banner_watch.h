#pragma once
// Stands between the app and the ad service and passes every call through unchanged, noting
// on the way whether a banner is on show: asked to show and not hidden since, and loaded since
// it was last added. The letterbox keeps the design above it while it is.
#include "engine/services.h"

namespace sel {

class BannerWatch final : public AdService {
 public:
  explicit BannerWatch(AdService& service) : service_(service) {}

  // The display pixels the banner takes along the bottom edge now; 0 while none shows.
  [[nodiscard]] float stripPixels();
  [[nodiscard]] bool bannerOnShow() const noexcept { return shown_ && loaded_; }

  void initialise(std::string_view interstitialId, std::string_view appId) override {
    service_.initialise(interstitialId, appId);
  }
  void loadInterstitial() override { service_.loadInterstitial(); }
  void showInterstitial() override { service_.showInterstitial(); }
  std::string interstitialStatus() override { return service_.interstitialStatus(); }
  void loadRewardedVideo(std::string_view rewardedId) override { service_.loadRewardedVideo(rewardedId); }
  std::string rewardedVideoStatus() override { return service_.rewardedVideoStatus(); }
  void showBanner() override;
  void hideBanner() override;
  void addBanner(std::string_view bannerId, int sizeKind, float x, float y) override;
  void moveBanner(float x, float y) override { service_.moveBanner(x, y); }
  float bannerWidth() override { return service_.bannerWidth(); }
  float bannerHeight() override { return service_.bannerHeight(); }
  std::vector<AdEvent> takeEvents() override;
  [[nodiscard]] bool eventsOnTheirWay() const override { return service_.eventsOnTheirWay(); }

 private:
  AdService& service_;
  bool shown_ = false;
  bool loaded_ = false;
};

}  // namespace sel
