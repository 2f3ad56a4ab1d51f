/*
 * Runs the assembled app on recording services, frame by frame or by skipping the frames in which
 * nothing can change, and starts it on first use.
 */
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
  // Ends the previous frame's clicks before this one runs, so a sound begun now is still playing
  // when the caller looks.
  audio.endOneShots();
  rt.frame(input);
  ++framesRun;
  touched_ = false;
}

void Session::frames(int n) {
  for (int k = 0; k < n; ++k) frame();
}

// A click played once is heard until the next frame ends it: that frame is due.
void Session::elapse(int n, const std::vector<InputEvent>& input) {
  start();
  if (n > 0 && (!input.empty() || touched_)) {
    frame(input);
    --n;
  }
  const auto due = [this] { return audio.oneShotsPlaying() ? Due{1} : rt.stepsUntilChange(); };
  (void)runDueSteps(n, due, [this](int k) { rt.skipSteps(k); }, [this] { frame(); }, n);
}

}  // namespace sel
