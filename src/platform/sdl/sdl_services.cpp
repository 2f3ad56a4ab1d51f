#include "platform/sdl/sdl_services.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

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
  decltype(&Mix_LoadMUS) LoadMUS = nullptr;
  decltype(&Mix_FreeMusic) FreeMusic = nullptr;
  decltype(&Mix_PlayMusic) PlayMusic = nullptr;
  decltype(&Mix_HaltMusic) HaltMusic = nullptr;
  decltype(&Mix_PlayingMusic) PlayingMusic = nullptr;
  decltype(&Mix_PauseMusic) PauseMusic = nullptr;
  decltype(&Mix_ResumeMusic) ResumeMusic = nullptr;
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
              find(lib, "Mix_Resume", x.Resume) && find(lib, "Mix_LoadMUS", x.LoadMUS) &&
              find(lib, "Mix_FreeMusic", x.FreeMusic) && find(lib, "Mix_PlayMusic", x.PlayMusic) &&
              find(lib, "Mix_HaltMusic", x.HaltMusic) && find(lib, "Mix_PlayingMusic", x.PlayingMusic) &&
              find(lib, "Mix_PauseMusic", x.PauseMusic) && find(lib, "Mix_ResumeMusic", x.ResumeMusic);
    return x;
  }();
  return m;
}

// A sound this small is a click: it is read when sound starts, so that a tap never waits for
// a file. Anything larger is read when it is first played.
constexpr std::uintmax_t kPreloadBytes = 256u << 10;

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
  // The mixer does not say which device it opened; it is the one of this process that plays.
  for (SDL_AudioDeviceID id = 1; id < 64 && !device_; ++id) {
    if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED) device_ = id;
  }
  for (const manifest::Sound& sound : manifest::kSounds) {
    const std::string name(sound.name);
    const auto file = soundDir / (name + ".wav");
    std::error_code error;
    if (std::filesystem::is_regular_file(file, error)) {
      files_.emplace(name, file);
      if (std::filesystem::file_size(file, error) <= kPreloadBytes && !error) load(name);
    } else {
      std::fprintf(stderr, "selvarin: the sound %s is missing (%s); it stays silent\n", name.c_str(), file.string().c_str());
    }
  }
  ready_ = true;
  idle();
}

// The audio subsystem goes with the object that started it, so that another can start afresh.
SdlAudio::~SdlAudio() {
  if (open_) {
    stream_.close();  // first: it waits for the music's last buffer, the mixer resting meanwhile
    wake();           // closing waits for the mixing thread, which must be free to see it
    dropMusic();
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

// A sound is read whole when it is first played (the clicks when sound starts). A file that
// cannot be read is said once, and the sound stays silent.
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
  if (!ready_) preloaded_.emplace(sound);
  return c;
}

// A looped sound is music: it streams from its file on the music's own device, heard from the
// end of this step; a file that cannot stream there streams through SDL_mixer, one at a time.
// A second copy of a loop, and every sound played once, is read whole and mixed on a channel.
void SdlAudio::play(std::string_view sound, bool loop) {
  if (open_ && loop && !streamless_ && !stream_.playing(sound) && !mixedMusic_.count(sound)) {
    if (const auto file = files_.find(sound); file != files_.end()) {
      std::string why;
      std::unique_ptr<WavLoop> reader = WavLoop::open(file->second, why);
      if (reader && stream_.play(sound, reader, silenced_)) return;
      if (!reader) {
        std::fprintf(stderr, "selvarin: the sound %s plays through SDL_mixer (%s)\n", file->first.c_str(), why.c_str());
        mixedMusic_.emplace(sound);
      } else if (!stream_.opened()) {
        // Some drivers (SDL's dummy one among them) give a program one device only.
        std::fprintf(stderr, "selvarin: music plays through SDL_mixer (no second audio device: %s)\n", SDL_GetError());
        streamless_ = true;
      }
    }
  }
  if (open_ && loop && !music_) {
    if (const auto file = files_.find(sound); file != files_.end()) {
      Mix_Music* m = mixer().LoadMUS(file->second.string().c_str());
      if (m && mixer().PlayMusic(m, -1) == 0) {
        music_ = m;
        musicName_ = std::string(sound);
        if (silenced_) mixer().PauseMusic();
        else wake();
        return;
      }
      if (m) mixer().FreeMusic(m);
    }
  }
  Mix_Chunk* c = load(sound);
  if (!c) return silent_.play(sound, loop);
  const int channel = mixer().PlayChannelTimed(-1, c, loop ? -1 : 0, -1);
  if (channel >= 0 && silenced_) mixer().Pause(channel);
  else if (channel >= 0) wake();
}

void SdlAudio::dropMusic() {
  if (!music_) return;
  mixer().HaltMusic();
  mixer().FreeMusic(music_);
  music_ = nullptr;
  musicName_.clear();
}

// A stopped loop gives its memory back; it is read again when it is next played. A click is
// kept, read once for the whole run.
void SdlAudio::stop(std::string_view sound) {
  bool known = false;
  if (stream_.playing(sound)) {
    stream_.stop(sound);
    known = true;
  }
  if (music_ && musicName_ == sound) {
    dropMusic();
    known = true;
  }
  if (Mix_Chunk* c = loaded(sound)) {
    for (int ch = 0; ch < mixer().AllocateChannels(-1); ++ch) {
      if (mixer().GetChunk(ch) == c) mixer().HaltChannel(ch);
    }
    if (!preloaded_.count(sound)) {
      mixer().FreeChunk(c);
      chunks_.erase(chunks_.find(sound));
    }
    known = true;
  }
  if (!known) silent_.stop(sound);
  idle();
}

bool SdlAudio::isPlaying(std::string_view sound) const {
  if (stream_.playing(sound)) return true;
  if (music_ && musicName_ == sound && mixer().PlayingMusic()) return true;
  Mix_Chunk* c = loaded(sound);
  if (!c) return (!music_ || musicName_ != sound) && silent_.isPlaying(sound);
  for (int ch = 0; ch < mixer().AllocateChannels(-1); ++ch) {
    if (mixer().Playing(ch) && mixer().GetChunk(ch) == c) return true;
  }
  return false;
}

// While the window is away every sound waits where it is, and the device rests. The device is
// stopped first, so that no buffer of silence slips into the middle of the music.
void SdlAudio::pauseAll() {
  silenced_ = true;
  if (!open_) return;
  stream_.settle(true);
  rest();
  mixer().Pause(-1);
  mixer().PauseMusic();
}

void SdlAudio::resumeAll() {
  silenced_ = false;
  if (!open_) return;
  mixer().Resume(-1);
  mixer().ResumeMusic();
  stream_.settle(false);
  if (sounding()) wake();
}

bool SdlAudio::sounding() const {
  if (!open_ || silenced_) return false;
  return (music_ && mixer().PlayingMusic()) || mixer().Playing(-1) > 0;
}

// SDL's mixing thread wakes every buffer (some 23 ms) to mix silence even while its device is
// paused. While nothing sounds this thread holds the device's lock, which stops the mixing
// thread before its next buffer; the buffer it played last was silence, so nothing clicks.
// A sound that starts lets go of it and is mixed into the very next buffer. The music's device
// plays what the step has left it with, or rests.
void SdlAudio::idle() {
  if (!sounding()) rest();
  stream_.settle(silenced_);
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
