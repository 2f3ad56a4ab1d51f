/*
 * Requests the first ads at construction, then keeps the ready flags current by two routes, status
 * polling and event records, so an ad counts as ready whichever reports it first. poll() does a
 * frame's work and pollHasWork() tells beforehand whether there is any, so a condition added to
 * one belongs in the other too. Both compare the display with the size that placeBanner()
 * recorded.
 */
#include "ads/ad_controller.h"

#include <algorithm>

#include "ads/ad_config.h"
#include "engine/letterbox.h"

namespace sel {

AdController::AdController(AdService& service, const DeviceInfo& device)
    : service_(service), device_(device) {
  using namespace adconfig;
  const bool ios = device.isIos();
  app_id = ios ? kIosAppId : kAndroidAppId;
  banner_id = ios ? kIosBannerId : kAndroidBannerId;
  interstitial_id = ios ? kIosInterstitialId : kAndroidInterstitialId;
  rewarded_id = ios ? kIosRewardedId : kAndroidRewardedId;
  // Interstitial id first, app id second: both are string views, so a swap would still compile.
  service_.initialise(interstitial_id, app_id);
  service_.loadInterstitial();
  interstitial_loaded = 0;
  service_.loadRewardedVideo(rewarded_id);
  rewarded_loaded = 0;
  rewarded_viewed = 0;
}

// Polling only ever raises a flag; any status but "Ready" leaves it as it is.
void AdController::poll() {
  if (service_.interstitialStatus() == "Ready") interstitial_loaded = 1;
  if (service_.rewardedVideoStatus() == "Ready") rewarded_loaded = 1;
  // Records come before the size check: a banner placed by one of them has just stored the present
  // size, so it isn't placed twice.
  for (const AdEvent& e : service_.takeEvents()) handle(e);
  if (bannerPlaced_ && (device_.displayWidth() != placedW_ || device_.displayHeight() != placedH_)) {
    placeBanner();
  }
}

bool AdController::pollHasWork() {
  if (service_.eventsOnTheirWay()) return true;
  // Without the flag test, an ad already counted would report work on every call.
  if (interstitial_loaded == 0 && service_.interstitialStatus() == "Ready") return true;
  if (rewarded_loaded == 0 && service_.rewardedVideoStatus() == "Ready") return true;
  return bannerPlaced_ && (device_.displayWidth() != placedW_ || device_.displayHeight() != placedH_);
}

// The bottom centre of the display.
void AdController::placeBanner() {
  placedW_ = device_.displayWidth();
  placedH_ = device_.displayHeight();
  const float w = service_.bannerWidth(), h = service_.bannerHeight();
  // The position is the banner's top left corner: on a 1920 x 1080 display a 320 x 50 banner goes
  // to (800, 1030).
  service_.moveBanner(static_cast<float>(placedW_) / 2 - w / 2, static_cast<float>(placedH_) - h);
  bannerPlaced_ = true;
}

float AdController::bannerStrip(float fittedAbove) const {
  const auto W = static_cast<float>(device_.displayWidth());
  const auto H = static_cast<float>(device_.displayHeight());
  const Letterbox l = letterboxFor(W, H, fittedAbove);
  const float top = l.designY(H - service_.bannerHeight());
  // A banner wholly below the design has its top past kDesignHeight, and the negative difference
  // becomes 0.
  return std::clamp(kDesignHeight - top, 0.f, kDesignHeight);
}

// Records from another sender, of another type, or without the fields they need change nothing.
void AdController::handle(const AdEvent& e) {
  if (e.id != kAdNotificationId || !e.type) return;
  const std::string& type = *e.type;
  // An absent field compares unequal to 1, so it counts as not loaded.
  const bool loaded = e.loaded == 1;
  if (type == "banner_load") {
    if (loaded) placeBanner();
  } else if (type == "interstitial_load") {
    if (loaded) interstitial_loaded = 1;
  } else if (type == "interstitial_closed") {
    service_.loadInterstitial();
  } else if (type == "rewardedvideo_adloaded") {
    rewarded_loaded = 1;
  } else if (type == "rewardedvideo_loadfailed") {
    service_.loadRewardedVideo(rewarded_id);
  }
}

}  // namespace sel
