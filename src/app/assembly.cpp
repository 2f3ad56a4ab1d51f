#include "app/assembly.h"

#include "app/screens.h"
#include "shell/screen_ids.h"

namespace sel {

AppAssembly::AppAssembly(Services services, AdService& ads, const FontMetrics& metrics, AppConfig config)
    : rt_(services, metrics), banner_(ads), app_(rt_, banner_, [this]() -> AdControl& { return adController(); }, std::move(config)) {
  rt_.setMenuScreen(screen::kMenu);
}

void AppAssembly::start() { start(buildScreens(app_)); }

void AppAssembly::start(std::vector<ScreenDef> screens) {
  rt_.setScreens(std::move(screens));
  rt_.start();
}

// The design is fitted above the banner when one shows; the dialogs keep clear of wherever a
// banner still reaches into the design (a window too small to fit it above).
AdController& AppAssembly::adController() {
  if (!adController_) {
    adController_ = std::make_unique<AdController>(app_.ads, rt_.device());
    rt_.addDeliverer(
        [this] {
          adController_->poll();
          rt_.dialogs().keepClearOfBottom(adController_->bannerStrip(banner_.stripPixels()));
        },
        [this] {
          return adController_->pollHasWork() ||
                 rt_.dialogs().bottomKeptClear() != adController_->bannerStrip(banner_.stripPixels());
        });
    rt_.watchBannerStrip([this] { return banner_.stripPixels(); });
  }
  return *adController_;
}

}  // namespace sel
