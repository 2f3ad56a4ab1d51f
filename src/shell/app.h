#pragma once
// What every element reaches through its App&: the shared state, the runtime (screen flow,
// sounds, dialogs), the ad service and the build settings.
#include <string>

#include "ads/ad_service.h"
#include "engine/element.h"
#include "engine/runtime.h"
#include "shell/app_state.h"

namespace sel {

// Build settings; nothing is read at run time.
struct AppConfig {
  std::string storeHost = SELVARIN_STORE_HOST;  // scheme and host of the phone's app store
};

// The ad controller's flags that other elements read. The controller's behaviour comes with
// the advertising; until then an interstitial is never ready.
struct AdFlags {
  int interstitial_loaded = 0;
};

struct App {
  App(Runtime& runtime, AdService& adService, AppConfig cfg = {})
      : rt(runtime), ads(adService), config(std::move(cfg)) {}
  AppState state;
  Runtime& rt;
  AdService& ads;
  AdFlags ad;
  AppConfig config;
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
