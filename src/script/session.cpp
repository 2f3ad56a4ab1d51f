#include "script/session.h"

namespace sel {

Session::Session(const std::filesystem::path& fontDir)
    : fonts(fontDir),
      assembly(Services{audio, browser, device, sharing}, ads, fonts),
      rt(assembly.runtime()),
      app(assembly.app()) {}

void Session::start() {
  if (started_) return;
  started_ = true;
  assembly.start();
}

void Session::start(std::vector<ScreenDef> screens) {
  if (started_) return;
  started_ = true;
  assembly.start(std::move(screens));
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
