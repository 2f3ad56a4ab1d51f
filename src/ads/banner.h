#pragma once
// Where a banner stands: it asks for the banner on creation and adds it at screen start; the
// controller moves it to the bottom centre of the display once it has loaded.
#include "shell/app.h"

namespace sel {

class BannerElement final : public AppElement {
 public:
  // While the banner shows, the element's box is the banner's own, below the design that the
  // letterbox fits above it: a touch on the banner is the element's.
  explicit BannerElement(App& app);
  void onCreate() override;
  void onScreenStart() override;
  void onStep() override;
  [[nodiscard]] bool stepHasWork() const override;
  void onTap() override;
  void drawMain(Canvas&) const override {}
  // The banner is a picture drawn by the ad service; a tap on it is the element's. Until one has
  // loaded (never, with no ad service) there is nothing to name or to focus.
  [[nodiscard]] ElementSemantics semantics() const override;

 private:
  void followBanner();
  [[nodiscard]] bool bannerOnShow() const;
  bool onShow_ = false;               // a banner has loaded into the strip
  float placedX_ = 0, placedY_ = 0;  // where the layout put it
  float followed_ = -1;               // the banner strip its box was last fitted to
};

}  // namespace sel
