#include "platform/sdl/sdl_services.h"

#include <cstdio>

#include "asset_manifest.h"

namespace sel {
namespace {

// SDL_mixer is opened when sound starts, not with the program: a run without a window (a
// script, a screenshot) never maps it and the many decoder libraries it brings with it.
struct Mixer {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_LoadWAV_RW) LoadWAV_RW = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_GetChunk) GetChunk = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
  bool ready = false;
};

template <typename F>
bool find(void* lib, const char* name, F& f) {
  f = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return f != nullptr;
}

const Mixer& mixer() {
  static const Mixer m = [] {
    Mixer x;
    void* lib = nullptr;
    for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so", "libSDL2_mixer-2.0.0.dylib", "SDL2_mixer.dll"}) {
      if ((lib = SDL_LoadObject(name))) break;
    }
    x.ready = lib && find(lib, "Mix_OpenAudio", x.OpenAudio) && find(lib, "Mix_CloseAudio", x.CloseAudio) &&
              find(lib, "Mix_AllocateChannels", x.AllocateChannels) && find(lib, "Mix_LoadWAV_RW", x.LoadWAV_RW) &&
              find(lib, "Mix_PlayChannelTimed", x.PlayChannelTimed) && find(lib, "Mix_HaltChannel", x.HaltChannel) &&
              find(lib, "Mix_GetChunk", x.GetChunk) && find(lib, "Mix_Playing", x.Playing) &&
              find(lib, "Mix_FreeChunk", x.FreeChunk) && find(lib, "Mix_Pause", x.Pause) &&
              find(lib, "Mix_Resume", x.Resume);
    return x;
  }();
  return m;
}

}  // namespace

SdlAudio::SdlAudio(const std::filesystem::path& soundDir) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "selvarin: no sound (%s)\n", SDL_GetError());
    return;
  }
  subsystem_ = true;
  if (!mixer().ready) {
    std::fprintf(stderr, "selvarin: no sound (SDL_mixer cannot be opened: %s)\n", SDL_GetError());
    return;
  }
  if (mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    std::fprintf(stderr, "selvarin: no sound (%s)\n", SDL_GetError());
    return;
  }
  open_ = true;
  mixer().AllocateChannels(16);
  for (const manifest::Sound& sound : manifest::kSounds) {
    const std::string name(sound.name);
    const auto file = soundDir / (name + ".wav");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      files_.emplace(name, file);
    } else {
      std::fprintf(stderr, "selvarin: the sound %s is missing (%s); it stays silent\n", name.c_str(), file.string().c_str());
    }
  }
}

// The audio subsystem goes with the object that started it, so that another can start afresh.
SdlAudio::~SdlAudio() {
  if (open_) {
    mixer().HaltChannel(-1);
    for (auto& [name, c] : chunks_) mixer().FreeChunk(c);
    mixer().CloseAudio();
  }
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::loaded(std::string_view sound) const {
  const auto it = chunks_.find(sound);
  return it == chunks_.end() ? nullptr : it->second;
}

// A sound is read when it is first played: a music loop takes megabytes, and only one is heard
// at a time. A file that cannot be read is said once, and the sound stays silent.
Mix_Chunk* SdlAudio::load(std::string_view sound) {
  if (Mix_Chunk* c = loaded(sound)) return c;
  const auto file = files_.find(sound);
  if (!open_ || file == files_.end()) return nullptr;
  Mix_Chunk* c = mixer().LoadWAV_RW(SDL_RWFromFile(file->second.string().c_str(), "rb"), 1);
  if (!c) {
    std::fprintf(stderr, "selvarin: cannot load the sound %s from %s: %s\n", file->first.c_str(),
                 file->second.string().c_str(), SDL_GetError());
    files_.erase(file);
    return nullptr;
  }
  chunks_.emplace(std::string(sound), c);
  return c;
}

void SdlAudio::play(std::string_view sound, bool loop) {
  Mix_Chunk* c = load(sound);
  if (!c) return silent_.play(sound, loop);
  mixer().PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
}

// A stopped sound gives its memory back; it is read again when it is next played.
void SdlAudio::stop(std::string_view sound) {
  Mix_Chunk* c = loaded(sound);
  if (!c) return silent_.stop(sound);
  for (int ch = 0; ch < mixer().AllocateChannels(-1); ++ch) {
    if (mixer().GetChunk(ch) == c) mixer().HaltChannel(ch);
  }
  mixer().FreeChunk(c);
  chunks_.erase(chunks_.find(sound));
}

bool SdlAudio::isPlaying(std::string_view sound) const {
  Mix_Chunk* c = loaded(sound);
  if (!c) return silent_.isPlaying(sound);
  for (int ch = 0; ch < mixer().AllocateChannels(-1); ++ch) {
    if (mixer().Playing(ch) && mixer().GetChunk(ch) == c) return true;
  }
  return false;
}

void SdlAudio::pauseAll() {
  if (open_) mixer().Pause(-1);
}

void SdlAudio::resumeAll() {
  if (open_) mixer().Resume(-1);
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
