#include "ads/banner.h"

namespace sel {

namespace {
// The strip along the bottom edge where the banner comes to stand; it gives the element a box
// for its tap. The banner itself is drawn by the ad service, above the app.
constexpr SpriteInfo kBannerArea{"banner_area", 1, 960, 110, 480, 110};
}  // namespace

BannerElement::BannerElement(App& app) : AppElement("BannerElement", app) { sprite = &kBannerArea; }

void BannerElement::onCreate() {
  app_.adController();
  app_.ads.showBanner();
}

void BannerElement::onScreenStart() {
  app_.ads.addBanner(app_.adController().bannerId(), kBannerSizeKind, x, y);
}

void BannerElement::onTap() { app_.ads.showInterstitial(); }

}  // namespace sel
