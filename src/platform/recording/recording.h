#pragma once
// The recording back end: no window, no speaker, no browser. It keeps every sound call and what
// is playing, every link opened, every card shared and every ad-service call, for the tests and the automation
// script. The draw list of the last frame and the dialogs are the core's own and are read there.
#include <set>
#include <string>
#include <vector>

#include "engine/services.h"

namespace sel {

class RecordingAudio final : public Audio {
 public:
  void play(std::string_view sound, bool loop) override;
  void stop(std::string_view sound) override;
  [[nodiscard]] bool isPlaying(std::string_view sound) const override;
  // A sound played once counts as playing until the next frame ends it.
  void endOneShots();
  [[nodiscard]] bool oneShotsPlaying() const noexcept { return !oneShots_.empty(); }

  struct Call {
    std::string op;  // "play", "loop", "stop"
    std::string sound;
  };
  std::vector<Call> calls;

 private:
  std::multiset<std::string, std::less<>> playing_;
  std::multiset<std::string, std::less<>> oneShots_;
};

class RecordingBrowser final : public Browser {
 public:
  void openUrl(std::string_view url, std::string_view target) override;
  struct Link {
    std::string url, target;
  };
  std::vector<Link> links;
};

class RecordingDevice final : public DeviceInfo {
 public:
  int width = 1920, height = 1080;
  bool ios = false;
  [[nodiscard]] int displayWidth() const override { return width; }
  [[nodiscard]] int displayHeight() const override { return height; }
  [[nodiscard]] bool isIos() const override { return ios; }
};

// Keeps every card it is handed and answers with a set outcome.
class RecordingSharing final : public Sharing {
 public:
  ShareOutcome share(const ShareCard& card) override {
    cards.push_back(card);
    return outcome;
  }
  std::vector<ShareCard> cards;
  ShareOutcome outcome{ShareOutcome::Kind::Handed, {}};
};

// Remembers each call as "operation" or "operation arg1 arg2 ..."; answers with set values.
class RecordingAdService final : public AdService {
 public:
  void initialise(std::string_view interstitialId, std::string_view appId) override;
  void loadInterstitial() override { calls.emplace_back("load_interstitial"); }
  void showInterstitial() override { calls.emplace_back("show_interstitial"); }
  std::string interstitialStatus() override { return interstitialReady; }
  void loadRewardedVideo(std::string_view rewardedId) override;
  std::string rewardedVideoStatus() override { return rewardedReady; }
  void showBanner() override { calls.emplace_back("show_banner"); }
  void hideBanner() override { calls.emplace_back("hide_banner"); }
  void addBanner(std::string_view bannerId, int sizeKind, float x, float y) override;
  void moveBanner(float x, float y) override;
  float bannerWidth() override { return bannerW; }
  float bannerHeight() override { return bannerH; }
  std::vector<AdEvent> takeEvents() override;
  [[nodiscard]] bool eventsOnTheirWay() const override { return !pending.empty(); }

  std::vector<std::string> calls;
  std::vector<AdEvent> pending;
  std::string interstitialReady = "Not Ready";
  std::string rewardedReady = "Not Ready";
  float bannerW = 320, bannerH = 50;
};

}  // namespace sel
