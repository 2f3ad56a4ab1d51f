#pragma once
// The platform services the core calls. Each back end gives a real implementation; the
// recording back end gives one that remembers every call for the tests, and the silent ones
// below stand in where a platform has none (no sound device, a build without ads).
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/draw_list.h"

namespace sel {

class Audio {
 public:
  virtual ~Audio() = default;
  virtual void play(std::string_view sound, bool loop) = 0;
  virtual void stop(std::string_view sound) = 0;  // every copy that is playing
  [[nodiscard]] virtual bool isPlaying(std::string_view sound) const = 0;
};

class Browser {
 public:
  virtual ~Browser() = default;
  virtual void openUrl(std::string_view url, std::string_view target) = 0;
};

class DeviceInfo {
 public:
  virtual ~DeviceInfo() = default;
  [[nodiscard]] virtual int displayWidth() const = 0;   // pixels
  [[nodiscard]] virtual int displayHeight() const = 0;  // pixels
  [[nodiscard]] virtual bool isIos() const = 0;
};

// --- keeping or showing a result -------------------------------------------------------------
// The core draws the picture like a frame, in units of its own that are its pixels, (0, 0) at
// the top left; the platform hands it to the phone's share sheet or keeps it where the user
// keeps pictures. Only ever on the user's request.

struct ShareCard {
  DrawList picture;
  float width = 0, height = 0;
  std::string fileName;  // without the extension, e.g. "SELVARIN-INTJ"
  std::string title;     // what a share sheet shows with the picture
};

struct ShareOutcome {
  enum class Kind : std::uint8_t {
    Handed,  // the platform took it (a share sheet or a download the browser shows itself)
    Saved,   // written to the file in `where`
    Failed,  // nothing written; `where` names the folder it was meant for, when there was one
  };
  Kind kind = Kind::Handed;
  std::string where;
};

class Sharing {
 public:
  virtual ~Sharing() = default;
  virtual ShareOutcome share(const ShareCard& card) = 0;
};

// A platform that can neither share nor keep a picture.
class NullSharing final : public Sharing {
 public:
  ShareOutcome share(const ShareCard&) override { return {ShareOutcome::Kind::Failed, {}}; }
};

// --- the outside ad service -------------------------------------------------------------------
// The operations the app calls and the event records it reads. The real service lives on the
// phone; on this machine a simulated one stands in.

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
  // Whether a record waits to be taken or a load is under way that will send one: while so, the
  // app keeps stepping to hear of it. A service whose records come from outside the app's loop
  // wakes the loop itself when one arrives.
  [[nodiscard]] virtual bool eventsOnTheirWay() const { return false; }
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

// Plays nothing, but knows which loops it was asked to play until they are stopped, so that the
// app behaves the same without a sound device (a one-shot ends at once).
class NullAudio final : public Audio {
 public:
  void play(std::string_view sound, bool loop) override {
    if (loop) loops_.insert(std::string(sound));
  }
  void stop(std::string_view sound) override { loops_.erase(std::string(sound)); }
  [[nodiscard]] bool isPlaying(std::string_view sound) const override {
    return loops_.count(std::string(sound)) != 0;
  }

 private:
  std::multiset<std::string> loops_;
};

}  // namespace sel
