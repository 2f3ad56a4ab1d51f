#include "platform/sdl/sdl_services.h"

#include <cstdio>

#include "asset_manifest.h"

namespace sel {

SdlAudio::SdlAudio(const std::filesystem::path& soundDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "selvarin: no sound (%s)\n", SDL_GetError());
    return;
  }
  subsystem_ = true;
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "selvarin: no sound (%s)\n", Mix_GetError());
    return;
  }
  open_ = true;
  Mix_AllocateChannels(16);
  for (const manifest::Sound& sound : manifest::kSounds) {
    const std::string name(sound.name);
    const auto file = soundDir / (name + ".wav");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) {
      std::fprintf(stderr, "selvarin: the sound %s is missing (%s); it stays silent\n", name.c_str(), file.string().c_str());
    } else if (Mix_Chunk* c = Mix_LoadWAV(file.string().c_str())) {
      chunks_.emplace(name, c);
    } else {
      std::fprintf(stderr, "selvarin: cannot load the sound %s from %s: %s\n", name.c_str(), file.string().c_str(),
                   Mix_GetError());
    }
  }
}

// The audio subsystem goes with the object that started it, so that another can start afresh.
SdlAudio::~SdlAudio() {
  if (open_) {
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_) Mix_FreeChunk(c);
    Mix_CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(std::string_view sound) const {
  const auto it = chunks_.find(sound);
  return it == chunks_.end() ? nullptr : it->second;
}

void SdlAudio::play(std::string_view sound, bool loop) {
  Mix_Chunk* c = open_ ? chunk(sound) : nullptr;
  if (!c) return silent_.play(sound, loop);
  Mix_PlayChannel(-1, c, loop ? -1 : 0);
}

void SdlAudio::stop(std::string_view sound) {
  Mix_Chunk* c = open_ ? chunk(sound) : nullptr;
  if (!c) return silent_.stop(sound);
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
    if (Mix_GetChunk(ch) == c) Mix_HaltChannel(ch);
  }
}

bool SdlAudio::isPlaying(std::string_view sound) const {
  Mix_Chunk* c = open_ ? chunk(sound) : nullptr;
  if (!c) return silent_.isPlaying(sound);
  for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch) {
    if (Mix_Playing(ch) && Mix_GetChunk(ch) == c) return true;
  }
  return false;
}

void SdlAudio::pauseAll() {
  if (open_) Mix_Pause(-1);
}

void SdlAudio::resumeAll() {
  if (open_) Mix_Resume(-1);
}

void SdlBrowser::openUrl(std::string_view url, std::string_view) {
  // SDL opens links in the system's browser, which is always a new window of its own.
  if (SDL_OpenURL(std::string(url).c_str()) != 0) {
    std::fprintf(stderr, "selvarin: cannot open %s: %s\n", std::string(url).c_str(), SDL_GetError());
  }
}

int SdlDevice::displayWidth() const {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) return w;
  SDL_DisplayMode m;
  return SDL_GetCurrentDisplayMode(0, &m) == 0 ? m.w : 1920;
}

int SdlDevice::displayHeight() const {
  int w = 0, h = 0;
  if (renderer_ && SDL_GetRendererOutputSize(renderer_, &w, &h) == 0) return h;
  SDL_DisplayMode m;
  return SDL_GetCurrentDisplayMode(0, &m) == 0 ? m.h : 1080;
}

bool SdlDevice::isIos() const { return SDL_strcmp(SDL_GetPlatform(), "iOS") == 0; }

}  // namespace sel
