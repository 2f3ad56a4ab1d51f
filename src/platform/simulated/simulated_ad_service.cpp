/*
 * Plays an ad service on a clock of its own. Requests store a due time, advance() moves the clock
 * and settles what has come due, and the resulting records wait in a queue until takeEvents()
 * hands them over. Loads settle only once initialise() has been called, though the clock runs
 * before that. Drawing and hit-testing take the card and the close control from the same two
 * functions, so what is seen is what can be pressed.
 */
#include "platform/simulated/simulated_ad_service.h"

#include <algorithm>

namespace sel {
namespace {
constexpr int kForeignSender = 1234;
constexpr double kBannerLoadDelay = 0.5;
}  // namespace

SimulatedAdService::SimulatedAdService(int displayW, int displayH, SimulatedAdOptions options)
    : options_(options), displayW_(displayW), displayH_(displayH) {
  // The initialisers store the raw sizes; this call clamps them and works out the banner's size.
  setDisplay(displayW, displayH);
}

// Size kind 6 is the phone's standard 320 x 50 banner, in density-independent units: a display
// whose shorter side is 480 pixels counts as density 1. It never grows wider than the display.
void SimulatedAdService::setDisplay(int w, int h) {
  displayW_ = std::max(1, w);
  displayH_ = std::max(1, h);
  const auto fw = static_cast<float>(displayW_), fh = static_cast<float>(displayH_);
  // A 1080 x 1920 display gives 1080 / 480 = 2.25, under the limit of 3.375, so the banner is 720
  // x 112.5. One 240 wide is held to 0.75, giving 240 x 37.5.
  const float density = std::min(std::max(1.0f, std::min(fw, fh) / 480.0f), fw / 320.0f);
  bannerW_ = 320 * density;
  bannerH_ = 50 * density;
}

void SimulatedAdService::send(std::string type, std::optional<int> loaded) {
  const double at = now_ + options_.eventDelay;
  // `type` is copied here because the foreign record below may still move from it. That record
  // carries 1 even when the real one reports a failure.
  pending_.push_back({at, AdEvent{kAdNotificationId, type, loaded}});
  if (options_.foreignEvents) pending_.push_back({at, AdEvent{kForeignSender, std::move(type), 1}});
}

void SimulatedAdService::initialise(std::string_view, std::string_view) { initialised_ = true; }

void SimulatedAdService::loadInterstitial() {
  // A repeated request while an ad is loading or ready changes nothing, so it cannot push the due
  // time back.
  if (interstitialReady_ || interstitialReadyAt_ >= 0) return;
  interstitialReadyAt_ = now_ + options_.loadDelay;
}

void SimulatedAdService::showInterstitial() {
  if (!interstitialReady_ || showing_) return;  // nothing ready: the request is let go
  // Showing uses the loaded ad up; another show needs another load.
  interstitialReady_ = false;
  showing_ = true;
}

std::string SimulatedAdService::interstitialStatus() {
  return interstitialReady_ ? "Ready" : "Not Ready";
}

void SimulatedAdService::loadRewardedVideo(std::string_view) {
  // After a failed load neither condition holds, so the video can be asked for again.
  if (rewardedReady_ || rewardedDoneAt_ >= 0) return;
  rewardedDoneAt_ = now_ + options_.loadDelay;
}

std::string SimulatedAdService::rewardedVideoStatus() { return rewardedReady_ ? "Ready" : "Not Ready"; }

void SimulatedAdService::addBanner(std::string_view, int, float x, float y) {
  // Set before the load is done; bannerOnShow() also waits for bannerReadyAt_ to go negative.
  // Adding the banner again restarts that wait and hides it meanwhile.
  bannerAdded_ = true;
  bannerX_ = x;
  bannerY_ = y;
  bannerReadyAt_ = now_ + kBannerLoadDelay;
}

void SimulatedAdService::moveBanner(float x, float y) {
  bannerX_ = x;
  bannerY_ = y;
}

std::vector<AdEvent> SimulatedAdService::takeEvents() {
  std::vector<AdEvent> out;
  // Only the front is tested, so records leave in the order they were sent, even if a shorter
  // eventDelay set later gives a newer one an earlier time.
  while (!pending_.empty() && pending_.front().at <= now_) {
    out.push_back(std::move(pending_.front().event));
    pending_.pop_front();
  }
  return out;
}

// Loads finish when their time has come; a failing service reports every load as failed.
void SimulatedAdService::advance(double seconds) {
  now_ += seconds;
  if (!initialised_) return;
  const bool ok = !options_.failLoads;
  if (interstitialReadyAt_ >= 0 && now_ >= interstitialReadyAt_) {
    // Cleared so that the load settles once and a new request is possible after a failure.
    interstitialReadyAt_ = -1;
    interstitialReady_ = ok;
    send("interstitial_load", ok ? 1 : 0);
  }
  if (rewardedDoneAt_ >= 0 && now_ >= rewardedDoneAt_) {
    rewardedDoneAt_ = -1;
    rewardedReady_ = ok;
    // The outcome is in the record's type alone; the other two loads report it as 1 or 0.
    send(ok ? "rewardedvideo_adloaded" : "rewardedvideo_loadfailed");
  }
  if (bannerReadyAt_ >= 0 && now_ >= bannerReadyAt_) {
    bannerReadyAt_ = -1;
    // A failed load takes the banner away again, so it is not drawn even while shown.
    bannerAdded_ = ok;
    send("banner_load", ok ? 1 : 0);
  }
}

// The test interstitial fills the display at any size: a card with a margin, the close control
// in its top right corner (never under 48 pixels high, so a finger finds it), and the title and
// subtitle stacked in the room below it, in a smaller font where the large one would not fit.
RectCmd SimulatedAdService::card() const {
  const float w = static_cast<float>(displayW_), h = static_cast<float>(displayH_);
  // On 480 x 800 the margin is 28.8 and the card 422.4 x 742.4. The lower limits keep its size
  // positive on a tiny display.
  const float margin = std::max(4.0f, std::min(w, h) * 0.06f);
  return {margin, margin, std::max(1.0f, w - 2 * margin), std::max(1.0f, h - 2 * margin), 24, 0xFFF7E8, 1};
}

RectCmd SimulatedAdService::closeButton() const {
  const RectCmd k = card();
  // On 480 x 800 the height is 72, the pad 18 and the width 158.4, which puts the left edge at
  // 274.8. On a narrow card the width gives way to keep a pad on both sides.
  const float height = std::clamp(static_cast<float>(displayH_) * 0.09f, 48.0f, 120.0f);
  const float pad = height / 4;
  const float width = std::min(std::max(height * 2.2f, 132.0f), k.w - 2 * pad);
  return {k.x + k.w - pad - width, k.y + pad, width, height, height / 2, 0x334155, 1};
}

bool SimulatedAdService::pointer(float x, float y, bool up) {
  if (!showing_) return false;
  const RectCmd b = closeButton();
  // Only a release on the control closes the ad, wherever the press began. Anything else is still
  // taken, so it does not reach the app below.
  if (up && x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h) {
    showing_ = false;
    send("interstitial_closed");
  }
  return true;
}

void SimulatedAdService::backKey() {
  // Without this a Back key with no ad up would queue a closing record.
  if (!showing_) return;
  showing_ = false;
  send("interstitial_closed");
}

void SimulatedAdService::draw(Canvas& c) const {
  // Drawn first, so the interstitial's backdrop covers the banner when both are up.
  if (bannerOnShow()) {
    c.rect({bannerX_, bannerY_, bannerW_, bannerH_, 6, 0x1E293B, 0.95f});
    c.rect({bannerX_ + 4, bannerY_ + 4, bannerW_ - 8, bannerH_ - 8, 4, 0xFDE68A, 1});
    c.text(bannerX_ + bannerW_ / 2, bannerY_ + bannerH_ / 2, "IKLAN UJI",
           {FontId::Soal, 0x1E293B, HAlign::Center, VAlign::Middle});
  }
  if (!showing_) return;
  const float w = static_cast<float>(displayW_), h = static_cast<float>(displayH_);
  c.rect({0, 0, w, h, 0, 0x0F172A, 0.92f});
  const RectCmd k = card();
  c.rect(k);
  const RectCmd b = closeButton();
  c.rect(b);
  c.text(b.x + b.w / 2, b.y + b.h / 2, kInterstitialCloseCaption, {FontId::Soal, 0xFFFFFF, HAlign::Center, VAlign::Middle});

  const FontMetrics& m = c.layouts().metrics();
  // Recovers the pad closeButton() used, so the text keeps the same distance from the edges.
  const float pad = b.y - k.y;
  const float textW = k.w - 2 * pad;
  const float top = b.y + b.h + pad, bottom = k.y + k.h - pad;
  constexpr std::string_view kTitle = "IKLAN UJI", kSubtitle = "Iklan layar penuh untuk pengujian";
  const Layout& sub = c.layouts().get(FontId::Small, kSubtitle, textW);
  const float subH = static_cast<float>(sub.lines.size()) * m.lineHeight(FontId::Small);
  // The large title must fit on one line and also leave room for the subtitle's lines at this
  // width.
  const bool big = measureLine(m, FontId::Big, kTitle) <= textW &&
                   m.lineHeight(FontId::Big) + subH <= bottom - top;
  const FontId title = big ? FontId::Big : FontId::Soal;
  const float titleH = m.lineHeight(title);
  // Centres the two texts in the room left; when they are too tall they start at `top` and run
  // downwards, not up over the close control.
  const float y = top + std::max(0.0f, (bottom - top - titleH - subH) / 2);
  c.text(w / 2, y, kTitle, {title, 0x0F766E, HAlign::Center, VAlign::Top});
  c.text(w / 2, y + titleH, kSubtitle, {FontId::Small, 0x334155, HAlign::Center, VAlign::Top, textW});
}

}  // namespace sel
