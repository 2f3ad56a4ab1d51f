#pragma once
// An ad service of our own for desktop and web builds: it answers like a phone's ad service, with
// clearly marked test ads, so the app's ad code runs for real without any network.
//   banner        shown/hidden; added at a place, it loads after a short delay, then reports
//                 "banner_load"; size kind 6 is 320 x 50 scaled to the display's density
//   interstitial  loads after a delay ("Ready", "interstitial_load"); shown full screen until
//                 its close control is used, then "interstitial_closed"
//   rewarded      loads after a delay ("rewardedvideo_adloaded") or fails
//                 ("rewardedvideo_loadfailed"); never shown
// The back end advances its clock and draws what it shows; as the layer above the app it takes
// the input while the interstitial is up (engine/overlay.h routes it).
#include <deque>
#include <string>

#include "engine/services.h"
#include "engine/draw_list.h"
#include "engine/overlay.h"

namespace sel {

// The caption of the interstitial's close control.
inline constexpr std::string_view kInterstitialCloseCaption = "TUTUP";

struct SimulatedAdOptions {
  double loadDelay = 1.5;     // seconds until a requested ad has loaded
  double eventDelay = 0;      // extra seconds before an event record is handed over
  bool failLoads = false;     // every load fails
  bool foreignEvents = false; // also send records from another sender, which must change nothing
};

class SimulatedAdService final : public AdService, public OverlayLayer {
 public:
  SimulatedAdService(int displayW, int displayH, SimulatedAdOptions options = {});

  void initialise(std::string_view interstitialId, std::string_view appId) override;
  void loadInterstitial() override;
  void showInterstitial() override;
  std::string interstitialStatus() override;
  void loadRewardedVideo(std::string_view rewardedId) override;
  std::string rewardedVideoStatus() override;
  void showBanner() override { bannerShown_ = true; }
  void hideBanner() override { bannerShown_ = false; }
  void addBanner(std::string_view bannerId, int sizeKind, float x, float y) override;
  void moveBanner(float x, float y) override;
  float bannerWidth() override { return bannerW_; }
  float bannerHeight() override { return bannerH_; }
  std::vector<AdEvent> takeEvents() override;
  [[nodiscard]] bool eventsOnTheirWay() const override {
    return !pending_.empty() ||
           (initialised_ && (interstitialReadyAt_ >= 0 || rewardedDoneAt_ >= 0 || bannerReadyAt_ >= 0));
  }

  void setDisplay(int w, int h);
  // From now on: what is asked for from here loads, fails or reports with these.
  void setOptions(const SimulatedAdOptions& o) noexcept { options_ = o; }
  void advance(double seconds);
  [[nodiscard]] bool interstitialShowing() const noexcept { return showing_; }
  // The banner as it is drawn, in display pixels, once it has loaded and while it is shown.
  [[nodiscard]] bool bannerOnShow() const noexcept { return bannerShown_ && bannerAdded_ && bannerReadyAt_ < 0; }
  [[nodiscard]] RectCmd bannerRect() const noexcept { return {bannerX_, bannerY_, bannerW_, bannerH_}; }
  // Input while the interstitial covers the app, in display pixels; true when it took it.
  bool pointer(float x, float y, bool up);
  void backKey();
  // What the service shows above the app, in display pixels.
  void draw(Canvas& c) const override;
  [[nodiscard]] bool capturesInput() const override { return showing_; }
  void pointerUp(float x, float y) override { (void)pointer(x, y, true); }
  void backPressed() override { backKey(); }

 private:
  struct Pending {
    double at;
    AdEvent event;
  };
  void send(std::string type, std::optional<int> loaded = std::nullopt);
  [[nodiscard]] RectCmd card() const;
  [[nodiscard]] RectCmd closeButton() const;

  SimulatedAdOptions options_;
  int displayW_, displayH_;
  double now_ = 0;
  bool initialised_ = false;
  double interstitialReadyAt_ = -1;  // < 0: nothing on its way
  bool interstitialReady_ = false;
  bool showing_ = false;
  double rewardedDoneAt_ = -1;
  bool rewardedReady_ = false;
  bool bannerShown_ = false;
  bool bannerAdded_ = false;
  double bannerReadyAt_ = -1;
  float bannerX_ = 0, bannerY_ = 0, bannerW_ = 320, bannerH_ = 50;
  std::deque<Pending> pending_;
};

}  // namespace sel
