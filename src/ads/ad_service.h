#pragma once
// The outside ad service as the app sees it: the operations it calls and the event records it
// reads. The real service lives on the phone; on this machine the simulated one stands in.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sel {

// One event record; a field the sender left out is empty.
struct AdEvent {
  std::optional<int> id;            // the sender; ad events carry kAdNotificationId
  std::optional<std::string> type;  // "banner_load", "interstitial_load", ...
  std::optional<int> loaded;        // for the two load results
};

inline constexpr int kAdNotificationId = 9817;
inline constexpr int kBannerSizeKind = 6;

class AdService {
 public:
  virtual ~AdService() = default;
  virtual void initialise(std::string_view interstitialId, std::string_view appId) = 0;
  virtual void loadInterstitial() = 0;
  virtual void showInterstitial() = 0;
  [[nodiscard]] virtual std::string interstitialStatus() = 0;
  virtual void loadRewardedVideo(std::string_view rewardedId) = 0;
  [[nodiscard]] virtual std::string rewardedVideoStatus() = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void addBanner(std::string_view bannerId, int sizeKind, float x, float y) = 0;
  virtual void moveBanner(float x, float y) = 0;
  [[nodiscard]] virtual float bannerWidth() = 0;
  [[nodiscard]] virtual float bannerHeight() = 0;
  // Event records that arrived since the last call, oldest first.
  [[nodiscard]] virtual std::vector<AdEvent> takeEvents() = 0;
};

// Answers every operation and does nothing: the app runs as without ads.
class NullAdService : public AdService {
 public:
  void initialise(std::string_view, std::string_view) override {}
  void loadInterstitial() override {}
  void showInterstitial() override {}
  std::string interstitialStatus() override { return "Not Ready"; }
  void loadRewardedVideo(std::string_view) override {}
  std::string rewardedVideoStatus() override { return "Not Ready"; }
  void showBanner() override {}
  void hideBanner() override {}
  void addBanner(std::string_view, int, float, float) override {}
  void moveBanner(float, float) override {}
  float bannerWidth() override { return 0; }
  float bannerHeight() override { return 0; }
  std::vector<AdEvent> takeEvents() override { return {}; }
};

}  // namespace sel
