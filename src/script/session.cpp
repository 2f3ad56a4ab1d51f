#include "script/session.h"

#include "shell/screens.h"

namespace sel {

std::filesystem::path assetDir() {
  std::error_code ec;
  const auto here = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "assets";
  if (!ec && std::filesystem::exists(here / "fonts", ec)) return here;
  return SELVARIN_ASSET_DIR;
}

std::filesystem::path soundDir() {
  std::error_code ec;
  const auto here = std::filesystem::canonical("/proc/self/exe", ec).parent_path() / "assets" / "sounds";
  if (!ec && std::filesystem::exists(here, ec)) return here;
  return SELVARIN_SOUND_DIR;
}

Session::Session(const std::filesystem::path& fontDir)
    : fonts(fontDir), rt(Services{audio, browser, device}, fonts), app(rt, ads) {}

void Session::start() {
  if (!started_) start(buildScreens(app));
}

void Session::start(std::vector<ScreenDef> screens) {
  if (started_) return;
  started_ = true;
  rt.setScreens(std::move(screens));
  rt.start();
}

void Session::frame(const std::vector<InputEvent>& input) {
  start();
  audio.endOneShots();
  rt.frame(input);
}

void Session::frames(int n) {
  for (int k = 0; k < n; ++k) frame();
}

}  // namespace sel
