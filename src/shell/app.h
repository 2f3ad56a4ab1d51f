#pragma once
// What every element reaches through its App&: the shared state, the runtime (screen flow,
// sounds, dialogs), the ad service and the build settings.
#include <memory>
#include <string>

#include "ads/ad_controller.h"
#include "ads/ad_service.h"
#include "engine/element.h"
#include "engine/runtime.h"
#include "shell/app_state.h"

namespace sel {

// Build settings; nothing is read at run time.
struct AppConfig {
  std::string storeHost = SELVARIN_STORE_HOST;  // scheme and host of the phone's app store
  std::string contact = SELVARIN_CONTACT;       // the address the credits give
};

struct App {
  App(Runtime& runtime, AdService& adService, AppConfig cfg = {})
      : rt(runtime), ads(adService), config(std::move(cfg)) {}
  AppState state;
  Runtime& rt;
  AdService& ads;
  AppConfig config;

  // The run's one ad controller, started the first time the menu or a banner asks for it; from
  // then on it polls the ad service at the start of every frame.
  AdController& adController() {
    if (!adController_) {
      adController_ = std::make_unique<AdController>(ads, rt.device());
      rt.addDeliverer([this] {
        adController_->poll();
        rt.dialogs().keepClearOfBottom(adController_->bannerStrip());
      });
    }
    return *adController_;
  }
  [[nodiscard]] bool adControllerStarted() const noexcept { return adController_ != nullptr; }

 private:
  std::unique_ptr<AdController> adController_;
};

// Sound names.
inline constexpr std::string_view kSndButton = "snd_button";
inline constexpr std::string_view kSndMenuMusic = "snd_where_we_started";
inline constexpr std::string_view kSndTestMusic = "snd_legendary";

// An element that knows the app.
class AppElement : public Element {
 public:
  AppElement(std::string_view className, App& app) : Element(className), app_(app) {}

 protected:
  App& app_;
};

}  // namespace sel
