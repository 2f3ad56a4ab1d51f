#pragma once
// What every element reaches through its App&: the shared state, the runtime (screen flow,
// sounds, dialogs), the ad service, the run's ad controller and the build settings.
#include <functional>
#include <string>

#include "asset_manifest.h"  // the sound names, kSndButton and the rest
#include "build_settings.h"  // SELVARIN_STORE_HOST, SELVARIN_CONTACT
#include "engine/element.h"
#include "engine/runtime.h"
#include "engine/services.h"
#include "shell/app_state.h"

namespace sel {

// Build settings; nothing is read at run time.
struct AppConfig {
  std::string storeHost = SELVARIN_STORE_HOST;  // scheme and host of the phone's app store
  std::string contact = SELVARIN_CONTACT;       // the address the credits give
};

// The run's ad controller as the elements see it. The ads subsystem provides it; where the app
// is assembled it is started the first time an element asks for it, and from then on it polls
// the ad service at the start of every frame.
class AdControl {
 public:
  virtual ~AdControl() = default;
  // Raised when an interstitial has loaded; the MBTI button lowers it when it shows one.
  [[nodiscard]] virtual int& interstitialLoaded() noexcept = 0;
  [[nodiscard]] virtual const std::string& bannerId() const noexcept = 0;
};

struct App {
  App(Runtime& runtime, AdService& adService, std::function<AdControl&()> adControl, AppConfig cfg = {})
      : rt(runtime), ads(adService), config(std::move(cfg)), adControl_(std::move(adControl)) {}
  AppState state;
  Runtime& rt;
  AdService& ads;
  AppConfig config;

  AdControl& adController() { return adControl_(); }

 private:
  std::function<AdControl&()> adControl_;
};

// An element that knows the app.
class AppElement : public Element {
 public:
  AppElement(std::string_view className, App& app) : Element(className), app_(app) {}

 protected:
  App& app_;
};

}  // namespace sel
