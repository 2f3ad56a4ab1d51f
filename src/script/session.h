#pragma once
// The whole app on the recording back end: what the tests, the automation script and the
// benchmarks drive. Fonts are the app's own files, so layouts match the app's.
#include <filesystem>
#include <vector>

#include "app/assembly.h"
#include "app/assets.h"
#include "platform/recording/recording.h"
#include "text/font_set.h"

namespace sel {

class Session {
 public:
  explicit Session(const std::filesystem::path& fontDir = assetDir() / "fonts");
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Builds the app's screen list, or takes the given one, and enters its first screen (once).
  void start();
  void start(std::vector<ScreenDef> screens);
  [[nodiscard]] bool started() const noexcept { return started_; }
  // One frame with these events; a click sound played once lasts one frame.
  void frame(const std::vector<InputEvent>& input = {});
  void frames(int n);
  // `n` frames of logic time as a resting loop spends them: the first with these events, and of
  // the others only those in which something can change run; the rest are counted.
  void elapse(int n, const std::vector<InputEvent>& input = {});
  // Something was changed from outside between frames (a dialog answered, a field set): the
  // next frame runs, as for input.
  void touch() noexcept { touched_ = true; }

  std::uint64_t framesRun = 0;  // frames that ran in full; elapse() counts the others only

  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingDevice device;
  RecordingSharing sharing;
  RecordingAdService ads;
  FontSet fonts;
  AppAssembly assembly;
  Runtime& rt;
  App& app;

 private:
  bool started_ = false;
  bool touched_ = false;
};

}  // namespace sel
