#pragma once
// The world the monkey plays in: the app as the window puts it together, over the recording
// back end, with the simulated ad service below a tap (or, with ads off, a recording service
// that is never ready); and the window and what the user holds in it.
#include <array>

#include "app/assembly.h"
#include "engine/input.h"
#include "monkey/invariants.h"
#include "platform/recording/recording.h"
#include "platform/simulated/simulated_ad_service.h"
#include "text/font_set.h"

namespace sel::monkey {

struct World {
  World(const FontSet& fonts, bool ads, bool ios, const SimulatedAdOptions& options);
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The recording back end keeps every call; the monkey reads none of them.
  void forgetRecordings();

  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingDevice device;
  RecordingSharing sharing;
  SimulatedAdService sim;
  RecordingAdService quiet;
  AdTap tap;
  AppAssembly assembly;
};

// The window and what the user holds in it; it outlives the app's restarts.
struct Window {
  int w = 1280, h = 720;
  bool paused = false;
  bool overlayUp = false;  // the interstitial had the input when last looked at
  std::array<bool, kKeyCount> keysDown{};
  bool pointerDown = false;
};

}  // namespace sel::monkey
