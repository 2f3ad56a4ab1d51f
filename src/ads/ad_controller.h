#pragma once
// The one ad controller of a run: it starts the ad service, keeps track of which ads are ready
// and answers the service's event records. Created the first time the menu or a banner needs it.
#include <string>

#include "engine/services.h"
#include "shell/app.h"

namespace sel {

class AdController final : public AdControl {
 public:
  AdController(AdService& service, const DeviceInfo& device);

  [[nodiscard]] int& interstitialLoaded() noexcept override { return interstitial_loaded; }
  [[nodiscard]] const std::string& bannerId() const noexcept override { return banner_id; }

  // Every frame: the two status polls, then the event records that arrived; a banner already
  // placed follows the display when its size changes (a resized window).
  void poll();
  // Whether poll() has anything to do: a record on its way, a ready ad not yet counted, a
  // banner to place again for a new display size.
  [[nodiscard]] bool pollHasWork();
  void handle(const AdEvent& e);
  // How far up from the bottom edge of the design a banner reaches at the display's size, in
  // design units, when the design is fitted above `fittedAbove` display pixels (0 when the
  // banner is below the design or there is none); dialogs keep clear of it.
  [[nodiscard]] float bannerStrip(float fittedAbove = 0) const;

  std::string app_id;
  std::string banner_id;
  std::string interstitial_id;
  std::string rewarded_id;
  int interstitial_loaded = 0;
  int rewarded_loaded = 0;
  int rewarded_viewed = 0;

 private:
  void placeBanner();

  AdService& service_;
  const DeviceInfo& device_;
  bool bannerPlaced_ = false;
  int placedW_ = 0, placedH_ = 0;  // the display the banner was placed on
};

}  // namespace sel
