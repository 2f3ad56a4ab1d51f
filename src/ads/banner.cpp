#include "ads/banner.h"

namespace sel {

namespace {
// The strip along the bottom edge where the banner comes to stand; it gives the element a box
// for its tap. The banner itself is drawn by the ad service, above the app.
constexpr SpriteInfo kBannerArea{"banner_area", 1, 960, 110, 480, 110};
}  // namespace

BannerElement::BannerElement(App& app) : AppElement("BannerElement", app) { sprite = &kBannerArea; }

void BannerElement::onCreate() {
  onShow_ = app_.adController().bannerOnShow();
  app_.ads.showBanner();
}

// The banner draws nothing of the app's, so its coming tells the tree by itself.
void BannerElement::onStep() {
  if (app_.adController().bannerOnShow() == onShow_) return;
  onShow_ = !onShow_;
  app_.rt.describeAgain();
}

void BannerElement::onScreenStart() {
  app_.ads.addBanner(app_.adController().bannerId(), kBannerSizeKind, x, y);
}

void BannerElement::onTap() { app_.ads.showInterstitial(); }

ElementSemantics BannerElement::semantics() const {
  return onShow_ ? ElementSemantics::button("Iklan") : ElementSemantics{};
}

}  // namespace sel
