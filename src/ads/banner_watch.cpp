/*
 * Forwards the ad calls and derives the banner's strip from two flags, shown and loaded. The
 * loaded flag turns true only as records pass through takeEvents(), so records drained from the
 * inner service directly would leave the strip at 0.
 */
#include "ads/banner_watch.h"

#include <algorithm>

namespace sel {

float BannerWatch::stripPixels() { return bannerOnShow() ? std::max(0.f, service_.bannerHeight()) : 0.f; }

void BannerWatch::showBanner() {
  shown_ = true;
  service_.showBanner();
}

void BannerWatch::hideBanner() {
  shown_ = false;
  service_.hideBanner();
}

// A banner added anew shows once its load has been reported.
void BannerWatch::addBanner(std::string_view bannerId, int sizeKind, float x, float y) {
  loaded_ = false;
  service_.addBanner(bannerId, sizeKind, x, y);
}

std::vector<AdEvent> BannerWatch::takeEvents() {
  std::vector<AdEvent> events = service_.takeEvents();
  for (const AdEvent& e : events) {
    // The last banner record of a batch decides; one without a load result counts as not loaded.
    if (e.id == kAdNotificationId && e.type == "banner_load") loaded_ = e.loaded == 1;
  }
  return events;
}

}  // namespace sel
