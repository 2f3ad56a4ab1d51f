#pragma once
// The app put together, whatever it runs on: the runtime over the platform's services, the
// shared App, the screen list and the run's one ad controller, which starts the first time an
// element asks for it and from then on polls the ad service at the start of every frame. While
// a banner shows, the runtime's letterbox keeps the design above it.
#include <memory>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/banner_watch.h"
#include "engine/runtime.h"
#include "shell/app.h"

namespace sel {

class AppAssembly {
 public:
  AppAssembly(Services services, AdService& ads, const FontMetrics& metrics, AppConfig config = {});
  AppAssembly(const AppAssembly&) = delete;
  AppAssembly& operator=(const AppAssembly&) = delete;

  // Builds the app's screens (or takes the given list) and enters the first.
  void start();
  void start(std::vector<ScreenDef> screens);

  [[nodiscard]] Runtime& runtime() noexcept { return rt_; }
  [[nodiscard]] App& app() noexcept { return app_; }
  [[nodiscard]] AdController& adController();
  [[nodiscard]] bool adControllerStarted() const noexcept { return adController_ != nullptr; }

 private:
  Runtime rt_;
  BannerWatch banner_;  // every ad call of the app goes through it
  App app_;
  std::unique_ptr<AdController> adController_;
};

}  // namespace sel
