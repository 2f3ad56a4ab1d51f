#pragma once
// Platform services on SDL2: SDL_mixer for sound, SDL_OpenURL for links, SDL's display modes.
// When no audio device opens, sounds are only tracked, so the app still runs (and is silent).
#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <map>
#include <string>

#include "engine/services.h"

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
  void pauseAll();
  void resumeAll();
  [[nodiscard]] bool hasDevice() const noexcept { return open_; }

 private:
  [[nodiscard]] Mix_Chunk* loaded(std::string_view sound) const;
  Mix_Chunk* load(std::string_view sound);
  bool subsystem_ = false;
  bool open_ = false;
  std::map<std::string, std::filesystem::path, std::less<>> files_;  // the sounds there are
  std::map<std::string, Mix_Chunk*, std::less<>> chunks_;             // those read so far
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
