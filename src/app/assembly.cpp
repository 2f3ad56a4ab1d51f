#include "app/assembly.h"

#include "app/screens.h"
#include "shell/screen_ids.h"

namespace sel {

AppAssembly::AppAssembly(Services services, AdService& ads, const FontMetrics& metrics, AppConfig config)
    : rt_(services, metrics), app_(rt_, ads, [this]() -> AdControl& { return adController(); }, std::move(config)) {
  rt_.setMenuScreen(screen::kMenu);
}

void AppAssembly::start() { start(buildScreens(app_)); }

void AppAssembly::start(std::vector<ScreenDef> screens) {
  rt_.setScreens(std::move(screens));
  rt_.start();
}

// The dialogs keep clear of wherever the banner reaches at the display's size.
AdController& AppAssembly::adController() {
  if (!adController_) {
    adController_ = std::make_unique<AdController>(app_.ads, rt_.device());
    rt_.addDeliverer(
        [this] {
          adController_->poll();
          rt_.dialogs().keepClearOfBottom(adController_->bannerStrip());
        },
        [this] {
          return adController_->pollHasWork() ||
                 rt_.dialogs().bottomKeptClear() != adController_->bannerStrip();
        });
  }
  return *adController_;
}

}  // namespace sel
