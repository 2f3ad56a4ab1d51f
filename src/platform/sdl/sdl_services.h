#pragma once
// Platform services on SDL2: SDL_mixer for sound, SDL_OpenURL for links, SDL's display modes.
// When no audio device opens, sounds are only tracked, so the app still runs (and is silent).
// Clicks are read once, when sound starts, and mixed by SDL_mixer on a short buffer, so a tap is
// heard at once. A music loop streams from its file as it plays, on a device of its own with a
// long buffer (music_stream.h), or through SDL_mixer when its file cannot stream that way. Each
// device rests while it has nothing to play.
#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/services.h"
#include "platform/sdl/music_stream.h"

namespace sel {

class SdlAudio final : public Audio {
 public:
  explicit SdlAudio(const std::filesystem::path& soundDir);
  ~SdlAudio() override;
  SdlAudio(const SdlAudio&) = delete;
  SdlAudio& operator=(const SdlAudio&) = delete;

  void play(std::string_view sound, bool loop) override;
  void stop(std::string_view sound) override;
  [[nodiscard]] bool isPlaying(std::string_view sound) const override;
  // While the window is away (minimised, hidden, in the background) every sound waits.
  void pauseAll();
  void resumeAll();
  // Called now and then (each logic step): once nothing sounds, the device rests.
  void idle();
  [[nodiscard]] bool hasDevice() const noexcept { return open_; }
  // The clicks' mixer, and the music's own device, rest.
  [[nodiscard]] bool resting() const noexcept { return rest_.resting(); }
  [[nodiscard]] bool musicResting() const noexcept { return stream_.resting(); }

 private:
  [[nodiscard]] bool sounding() const;
  void rest() { rest_.rest(device_); }
  void wake() { rest_.wake(); }
  void dropMusic();
  [[nodiscard]] Mix_Chunk* loaded(std::string_view sound) const;
  Mix_Chunk* load(std::string_view sound);
  bool subsystem_ = false;
  bool open_ = false;
  std::map<std::string, std::filesystem::path, std::less<>> files_;  // the sounds there are
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;             // those read so far
  std::set<std::string, std::less<>> preloaded_;                      // kept for the whole run
  MusicDevice stream_;  // the loops on the music's own device
  std::set<std::string, std::less<>> mixedMusic_;  // loops whose files cannot stream there
  bool streamless_ = false;                        // no device of its own opens for the music
  Mix_Music* music_ = nullptr;  // a loop SDL_mixer streams, and its sound
  std::string musicName_;
  SDL_AudioDeviceID device_ = 0;
  bool ready_ = false;     // the clicks are read
  bool silenced_ = false;  // the window is away
  DeviceRest rest_;        // the clicks' mixer at rest
  NullAudio silent_;  // stands in when there is no device
};

class SdlBrowser final : public Browser {
 public:
  void openUrl(std::string_view url, std::string_view target) override;
};

// The app's display is what it draws on: the window's pixels, the whole screen on a phone.
class SdlDevice final : public DeviceInfo {
 public:
  explicit SdlDevice(SDL_Renderer* r = nullptr) : renderer_(r) {}
  [[nodiscard]] int displayWidth() const override;
  [[nodiscard]] int displayHeight() const override;
  [[nodiscard]] bool isIos() const override;

 private:
  SDL_Renderer* renderer_;
};

}  // namespace sel
