/*
 * Stands in for the sound, link and ad services by appending requests to lists instead of acting
 * on them. The audio part keeps two multisets of names in step: what counts as playing, and the
 * one-shots among it, which endOneShots takes out again. Ad events wait in a list until takeEvents
 * hands them over.
 */
#include "platform/recording/recording.h"

#include <sstream>

namespace sel {

void RecordingAudio::play(std::string_view sound, bool loop) {
  calls.push_back({loop ? "loop" : "play", std::string(sound)});
  playing_.emplace(sound);
  if (!loop) oneShots_.emplace(sound);
}

void RecordingAudio::stop(std::string_view sound) {
  calls.push_back({"stop", std::string(sound)});
  playing_.erase(std::string(sound));
  oneShots_.erase(std::string(sound));
}

bool RecordingAudio::isPlaying(std::string_view sound) const { return playing_.contains(sound); }

void RecordingAudio::endOneShots() {
  // One copy goes per one-shot, by iterator, since erasing by name takes every copy: with "a"
  // looped and also played once, one "a" stays and isPlaying("a") remains true.
  for (const auto& s : oneShots_) {
    if (auto it = playing_.find(s); it != playing_.end()) playing_.erase(it);
  }
  oneShots_.clear();
}

void RecordingBrowser::openUrl(std::string_view url, std::string_view target) {
  links.push_back({std::string(url), std::string(target)});
}

namespace {
std::string joined(std::initializer_list<std::string> parts) {
  std::ostringstream out;
  bool first = true;
  for (const auto& p : parts) {
    out << (first ? "" : " ") << p;
    first = false;
  }
  return out.str();
}
std::string num(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}
}  // namespace

void RecordingAdService::initialise(std::string_view interstitialId, std::string_view appId) {
  calls.push_back(joined({"initialise", std::string(interstitialId), std::string(appId)}));
}

void RecordingAdService::loadRewardedVideo(std::string_view rewardedId) {
  calls.push_back(joined({"load_rewarded", std::string(rewardedId)}));
}

void RecordingAdService::addBanner(std::string_view bannerId, int sizeKind, float x, float y) {
  calls.push_back(joined({"add_banner", std::string(bannerId), std::to_string(sizeKind), num(x), num(y)}));
}

void RecordingAdService::moveBanner(float x, float y) {
  calls.push_back(joined({"move_banner", num(x), num(y)}));
}

std::vector<AdEvent> RecordingAdService::takeEvents() {
  auto out = std::move(pending);
  // A moved-from vector has no promised content, so the clear is what guarantees an empty list.
  pending.clear();
  return out;
}

}  // namespace sel
