#include "ads/banner.h"

namespace sel {

namespace {
// The strip along the bottom edge where the banner comes to stand; it gives the element a box
// for its tap. The banner itself is drawn by the ad service, above the app.
constexpr SpriteInfo kBannerArea{"banner_area", 1, 960, 110, 480, 110};
}  // namespace

BannerElement::BannerElement(App& app) : AppElement("BannerElement", app) { sprite = &kBannerArea; }

void BannerElement::onCreate() {
  onShow_ = bannerOnShow();
  app_.ads.showBanner();
}

void BannerElement::onScreenStart() {
  placedX_ = x;
  placedY_ = y;
  app_.ads.addBanner(app_.adController().bannerId(), kBannerSizeKind, x, y);
}

void BannerElement::onStep() {
  followBanner();
  // The banner draws nothing of the app's, so its coming tells the tree by itself.
  if (bannerOnShow() == onShow_) return;
  onShow_ = !onShow_;
  app_.rt.describeAgain();
}

// The banner's width at the bottom centre, from the design's lower edge to the display's: the
// part of the banner that the fitted design leaves free, so the box never lies over the app.
void BannerElement::followBanner() {
  followed_ = app_.rt.bannerStrip();
  const auto W = static_cast<float>(app_.rt.device().displayWidth());
  const auto H = static_cast<float>(app_.rt.device().displayHeight());
  const Letterbox l = app_.rt.letterbox(W, H);
  const float below = l.designY(H) - kDesignHeight;
  if (app_.rt.bannerStrip() <= 0 || below <= 0) {
    x = placedX_;
    y = placedY_;
    xscale = yscale = 1;
    return;
  }
  x = l.designX(W / 2);
  y = kDesignHeight + below;
  xscale = app_.ads.bannerWidth() / l.scale / kBannerArea.width;
  yscale = below / kBannerArea.height;
}

// The strip changes at the end of a frame, after this frame's step: the next one follows it.
bool BannerElement::stepHasWork() const {
  return app_.rt.bannerStrip() != followed_ || bannerOnShow() != onShow_;
}

// A banner takes a strip of the display once it has loaded and while it is not hidden.
bool BannerElement::bannerOnShow() const { return app_.rt.bannerStrip() > 0; }

void BannerElement::onTap() { app_.ads.showInterstitial(); }

ElementSemantics BannerElement::semantics() const {
  return onShow_ ? ElementSemantics::button("Iklan") : ElementSemantics{};
}

}  // namespace sel
