#include "monkey/invariants.h"

#include <cmath>
#include <sstream>
#include <string_view>

#include "ads/ad_config.h"
#include "mbti/mbti.h"
#include "temperament/temperament.h"

namespace sel {

// --- the ad service -------------------------------------------------------------------------

void AdTap::initialise(std::string_view interstitialId, std::string_view appId) {
  initialised_ = true;
  interstitialId_ = interstitialId;
  appId_ = appId;
  inner_.initialise(interstitialId, appId);
}

void AdTap::loadInterstitial() {
  ++loadsSinceTake_;
  inner_.loadInterstitial();
}

void AdTap::showInterstitial() {
  ++showsThisFrame_;
  ++counts_.showRequests;
  inner_.showInterstitial();
}

void AdTap::loadRewardedVideo(std::string_view rewardedId) {
  rewardedId_ = rewardedId;
  inner_.loadRewardedVideo(rewardedId);
}

void AdTap::addBanner(std::string_view bannerId, int sizeKind, float x, float y) {
  bannerId_ = bannerId;
  bannerLoaded_ = false;
  inner_.addBanner(bannerId, sizeKind, x, y);
}

std::vector<AdEvent> AdTap::takeEvents() {
  std::vector<AdEvent> out = inner_.takeEvents();
  counts_.injected += injected_.size();
  for (AdEvent& e : injected_) out.push_back(std::move(e));
  injected_.clear();
  closesTaken_ = 0;
  loadsSinceTake_ = 0;
  for (const AdEvent& e : out) {
    ++counts_.records;
    if (e.id != kAdNotificationId || !e.type) {
      ++counts_.foreign;
      continue;
    }
    if (*e.type == "interstitial_closed") {
      ++closesTaken_;
      ++counts_.closes;
    }
    if (*e.type == "banner_load" && e.loaded == 1) bannerLoaded_ = true;
  }
  return out;
}

namespace {

bool near(float a, float b) { return std::fabs(a - b) <= 1.0f; }

std::string rectText(const RectCmd& r) {
  std::ostringstream out;
  out << r.w << "x" << r.h << " at " << r.x << "," << r.y;
  return out.str();
}

}  // namespace

std::string AdTap::endFrame(const DeviceInfo& device, const SimulatedAdService* sim, int releases, bool ios) {
  const int shows = showsThisFrame_;
  showsThisFrame_ = 0;
  if (closesTaken_ > loadsSinceTake_) {
    return std::to_string(closesTaken_) + " interstitial closed, " + std::to_string(loadsSinceTake_) +
           " new interstitial asked for";
  }
  closesTaken_ = 0;
  if (shows > releases) {
    return std::to_string(shows) + " interstitials asked for in a frame with " + std::to_string(releases) +
           " pointer releases";
  }
  using namespace adconfig;
  if (initialised_ && (appId_ != (ios ? kIosAppId : kAndroidAppId) ||
                       interstitialId_ != (ios ? kIosInterstitialId : kAndroidInterstitialId))) {
    return "the ad service was started with " + interstitialId_ + " and " + appId_ + " on " +
           (ios ? "iOS" : "Android");
  }
  if (!rewardedId_.empty() && rewardedId_ != (ios ? kIosRewardedId : kAndroidRewardedId)) {
    return "rewarded video " + rewardedId_ + " asked for on " + (ios ? "iOS" : "Android");
  }
  if (!bannerId_.empty() && bannerId_ != (ios ? kIosBannerId : kAndroidBannerId)) {
    return "banner " + bannerId_ + " added on " + (ios ? "iOS" : "Android");
  }
  if (!sim) return {};
  const bool up = sim->interstitialShowing();
  if (up && !showing_) {
    ++counts_.interstitials;
    if (shows == 0) return "an interstitial came up in a frame that asked for none";
  }
  showing_ = up;
  // Once the app has heard that the banner loaded, it stands at the bottom centre of the
  // display, inside it, whatever size the display has taken since (on a display lower than
  // the banner, only its top edge is let off).
  if (sim->bannerOnShow() && bannerLoaded_) {
    const RectCmd b = sim->bannerRect();
    const auto W = static_cast<float>(device.displayWidth()), H = static_cast<float>(device.displayHeight());
    const bool inside = b.x >= -0.5f && (b.y >= -0.5f || b.h > H) && b.x + b.w <= W + 0.5f && b.y + b.h <= H + 0.5f;
    if (!inside || !near(b.x + b.w / 2, W / 2) || !near(b.y + b.h, H)) {
      return "banner " + rectText(b) + " on a display of " + std::to_string(device.displayWidth()) + "x" +
             std::to_string(device.displayHeight()) + ", not at its bottom centre";
    }
  }
  return {};
}

// --- the numbers on screen ------------------------------------------------------------------

std::string mbtiTypeOf(const AppState& st) {
  std::string t;
  t += st.i > st.e ? 'I' : 'E';
  t += st.s > st.n ? 'S' : 'N';
  t += st.t > st.f ? 'T' : 'F';
  t += st.j > st.p ? 'J' : 'P';
  return t;
}

namespace {

// Written out again here rather than taken from the app, so that a slip in the app's own
// arithmetic shows: a letter's share of its 15 items, and a count's share of 40 (x 2.5, halves
// away from zero).
long long letterShare(int counter) { return std::llround(static_cast<double>(counter) * 100.0 / 15.0); }
long long temperamentShare(int count) {
  const long long five = 5LL * count;
  return (five + (five >= 0 ? 1 : -1)) / 2;
}

std::string strictTop(const AppState& st) {
  const int v[4] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
  for (int k = 0; k < 4; ++k) {
    int below = 0;
    for (int m = 0; m < 4; ++m) below += v[m] < v[k] ? 1 : 0;
    if (below == 3) return std::string(kTemperamentNames[static_cast<std::size_t>(k)]);
  }
  return {};
}

bool has(const Runtime& rt, std::string_view cls) {
  for (const auto& e : rt.elements()) {
    if (e->className() == cls) return true;
  }
  return false;
}

int counterOf(const AppState& st, char letter) {
  switch (letter) {
    case 'i': return st.i;
    case 'e': return st.e;
    case 's': return st.s;
    case 'n': return st.n;
    case 't': return st.t;
    case 'f': return st.f;
    case 'j': return st.j;
    default: return st.p;
  }
}

}  // namespace

std::string checkShownNumbers(Runtime& rt, const AppState& st) {
  const bool test = has(rt, "MbtiTestControl") || has(rt, "TemperamentTestControl");
  const bool mbti = has(rt, "MbtiResultPanel"), temperament = has(rt, "TemperamentResultPanel");
  int items = 0;
  for (const DrawCmd& c : rt.drawList()) {
    if (c.kind != DrawCmd::Kind::Text) continue;
    const std::string& t = c.text.text;
    if (t.starts_with("Pernyataan ")) {
      ++items;
      if (t != "Pernyataan " + std::to_string(st.soal)) return "\"" + t + "\" shown with soal " + std::to_string(st.soal);
      continue;
    }
    for (const ResultLine& l : kResultLines) {
      if (!t.starts_with(l.label)) continue;
      const std::string want = l.label + std::to_string(letterShare(counterOf(st, l.letter))) + "%";
      if (t != want) {
        std::string why = "\"" + t;
        why += "\" shown for ";
        why += l.letter;
        why += " = " + std::to_string(counterOf(st, l.letter));
        why += ", not \"" + want + "\"";
        return why;
      }
    }
    const int counts[] = {st.jwbA, st.jwbB, st.jwbC, st.jwbD};
    for (std::size_t k = 0; k < 4; ++k) {
      const std::string label(kTemperamentLabels[k]);
      if (!t.starts_with(label)) continue;
      const std::string want = label + std::to_string(temperamentShare(counts[k])) + "%";
      if (t != want) {
        std::string why = "\"" + t;
        why += "\" shown for a count of " + std::to_string(counts[k]);
        why += ", not \"" + want + "\"";
        return why;
      }
    }
  }
  if (test && items != 1) return std::to_string(items) + " item numbers shown on a test screen";
  // While a prompt holds the frames, nothing derives; the last frame's derivation stands.
  if (rt.dialogs().holdsFrames()) return {};
  if (mbti && !temperament && st.play == 1 && st.hasil != mbtiTypeOf(st)) {
    return "hasil " + st.hasil + " while the counters give " + mbtiTypeOf(st) + ": " + st.describe();
  }
  if (temperament && !mbti) {
    const std::string top = strictTop(st);
    if (!top.empty() && st.hasil != top) return "hasil " + st.hasil + " while the counts give " + top + ": " + st.describe();
  }
  return {};
}

std::string checkNothingHeldBeyond(const Runtime& rt, const std::array<bool, kKeyCount>& keys, bool pointerDown) {
  for (int k = 0; k < kKeyCount; ++k) {
    if (rt.keyHeld(static_cast<Key>(k)) && !keys[static_cast<std::size_t>(k)]) {
      return "key " + std::to_string(k) + " still held by the app after it was let go";
    }
  }
  if (rt.pointerHeld() && !pointerDown) return "the pointer still held by the app after it was let go";
  return {};
}

}  // namespace sel
