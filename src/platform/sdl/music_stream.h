#pragma once
// The music's own audio device. A loop is read from its WAV file as it plays, straight into a
// device with a long buffer, so SDL's audio thread wakes a little more than once a second while
// music plays, not at every short buffer of the clicks' mixer; while no music plays, or the
// window is away, that device rests as the mixer's does.
#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sel {

// A 16-bit PCM WAV, mono or stereo, read in order from its file with its samples repeated
// without end: after the last frame comes the first again. Only what is asked for is read.
class WavLoop {
 public:
  // The file as a loop, or null with the reason in `why` when it cannot be streamed this way.
  static std::unique_ptr<WavLoop> open(const std::filesystem::path& file, std::string& why);
  ~WavLoop();
  WavLoop(const WavLoop&) = delete;
  WavLoop& operator=(const WavLoop&) = delete;

  [[nodiscard]] int rate() const noexcept { return rate_; }
  [[nodiscard]] int channels() const noexcept { return channels_; }
  [[nodiscard]] std::uint32_t frames() const noexcept { return bytes_ / frameBytes(); }
  [[nodiscard]] std::uint32_t position() const noexcept { return at_ / frameBytes(); }  // next frame read
  // Fills `out` with the next `bytes` of the loop. Should the file fail (cut short while it
  // plays), the rest is silence and every later read too; the answer is then false.
  bool read(std::uint8_t* out, std::size_t bytes);

 private:
  WavLoop(std::FILE* file, long start, std::uint32_t bytes, int rate, int channels)
      : file_(file), start_(start), bytes_(bytes), rate_(rate), channels_(channels) {}
  [[nodiscard]] std::uint32_t frameBytes() const noexcept { return 2u * static_cast<std::uint32_t>(channels_); }
  std::FILE* file_;
  long start_;           // where the samples begin in the file
  std::uint32_t bytes_;  // one pass of them, whole frames only
  std::uint32_t at_ = 0;
  int rate_;
  int channels_;
  bool failed_ = false;
};

// An SDL audio device at rest: while this thread holds the device's lock, SDL's thread stops
// before its next buffer. It neither wakes nor mixes silence, and goes on where it stood when the
// lock is let go, so a loop goes on unbroken.
class DeviceRest {
 public:
  void rest(SDL_AudioDeviceID id) {
    if (!id || held_) return;
    SDL_LockAudioDevice(id);
    held_ = id;
  }
  void wake() {
    if (!held_) return;
    const SDL_AudioDeviceID id = held_;
    held_ = 0;
    SDL_UnlockAudioDevice(id);
  }
  [[nodiscard]] bool resting() const noexcept { return held_ != 0; }

 private:
  SDL_AudioDeviceID held_ = 0;  // the device whose lock this thread holds
};

// The loops that play, each read from its file, mixed on an SDL audio device of their own,
// opened when music first plays and kept for the run. Every call is made from one thread; the
// loops are read on SDL's audio thread. What a call changes is heard from the next `settle`, so
// that a loop stopped and another started in one step never sound together.
class MusicDevice {
 public:
  MusicDevice() = default;
  ~MusicDevice();
  MusicDevice(const MusicDevice&) = delete;
  MusicDevice& operator=(const MusicDevice&) = delete;

  // Adds `sound`, read by `loop` from where it stands. False, and the loop left with the caller,
  // when there is no device for it: none opens, or the one open plays another format. The first
  // loop is heard at once, unless the window is `away`, since the device opens with it.
  bool play(std::string_view sound, std::unique_ptr<WavLoop>& loop, bool away);
  // No more of the loop is handed to the device, and it is let go.
  void stop(std::string_view sound);
  [[nodiscard]] bool playing(std::string_view sound) const noexcept;
  // The device plays what it holds, or rests while it holds nothing or the window is `away`.
  void settle(bool away);
  [[nodiscard]] bool opened() const noexcept { return id_ != 0; }
  [[nodiscard]] bool resting() const noexcept { return rest_.resting() || !id_; }
  // Lets the device go (waiting, as SDL does, for what it was handed to play out).
  void close();
  // What SDL's thread is handed at a time: some three quarters of a second at most.
  [[nodiscard]] static int bufferFrames(int rate) noexcept;

 private:
  static void SDLCALL fill(void* self, Uint8* out, int bytes);
  void rest() { rest_.rest(id_); }
  void wake() { rest_.wake(); }
  std::vector<std::pair<std::string, std::unique_ptr<WavLoop>>> loops_;
  std::vector<std::int16_t> part_;  // one loop's share while several play
  SDL_AudioDeviceID id_ = 0;
  int rate_ = 0;
  int channels_ = 0;
  DeviceRest rest_;
};

}  // namespace sel
