// Sound through SDL_mixer. What a device played is read back from SDL's disk driver, which
// writes every buffer it is given to a file.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <fstream>
#include <thread>
#include <vector>

#include "app/assets.h"
#include "asset_manifest.h"
#include "platform/sdl/sdl_services.h"

namespace sel {
namespace {

namespace fs = std::filesystem;
using Frame = std::pair<std::int16_t, std::int16_t>;

// 44.1 kHz 16-bit stereo, as the device plays: frame k is (from + k, -(from + k)), so that no
// two frames of a sound are alike and none is silent.
std::vector<Frame> pattern(int frames, int from) {
  std::vector<Frame> out;
  for (int k = 0; k < frames; ++k) {
    out.emplace_back(static_cast<std::int16_t>(from + k), static_cast<std::int16_t>(-(from + k)));
  }
  return out;
}

void writeWav(const fs::path& file, const std::vector<Frame>& frames) {
  std::ofstream out(file, std::ios::binary);
  const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(frames.size() * 4);
  out.write("RIFF", 4), u32(36 + bytes), out.write("WAVEfmt ", 8), u32(16), u16(1), u16(2), u32(44100),
      u32(44100 * 4), u16(4), u16(16), out.write("data", 4), u32(bytes);
  for (const Frame& f : frames) u16(static_cast<std::uint16_t>(f.first)), u16(static_cast<std::uint16_t>(f.second));
}

std::vector<Frame> readFrames(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<Frame> out;
  std::int16_t lr[2];
  while (in.read(reinterpret_cast<char*>(lr), 4)) out.emplace_back(lr[0], lr[1]);
  return out;
}

// Until `done` holds, a bounded wait: the disk driver plays faster than real time.
template <typename F>
void waitFor(F done) {
  for (int k = 0; k < 5000 && !done(); ++k) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class HeardSound : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("selvarin-heard-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    const char* before = SDL_getenv("SDL_AUDIODRIVER");
    saved_ = before ? before : "";
    SDL_setenv("SDL_AUDIODRIVER", "disk", 1);
    SDL_setenv("SDL_DISKAUDIOFILE", (dir_ / "heard.raw").c_str(), 1);
    SDL_setenv("SDL_DISKAUDIODELAY", "1", 1);  // a buffer each millisecond or so
  }
  void TearDown() override {
    SDL_setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    fs::remove_all(dir_);
  }
  fs::path dir_;
  std::string saved_;
};

// A click, then the music looped across a minimise and back: the device plays the click whole,
// rests while nothing sounds (only a few buffers of silence while this waits), and then plays
// the music as one unbroken repetition of its file, with no frame lost or added at any join or
// at the pause.
TEST_F(HeardSound, TheStreamedLoopJoinsWithoutAGapAndTheDeviceRestsInSilence) {
  const std::vector<Frame> click = pattern(700, 1000), music = pattern(3001, 5000);
  writeWav(dir_ / (std::string(kSndButton) + ".wav"), click);
  writeWav(dir_ / (std::string(kSndTestMusic) + ".wav"), music);
  const fs::path heard = dir_ / "heard.raw";
  const auto heardFrames = [&heard] {
    std::error_code e;
    const auto n = fs::file_size(heard, e);
    return e ? 0u : static_cast<std::size_t>(n / 4);
  };
  {
    testing::internal::CaptureStderr();
    SdlAudio audio(dir_);
    testing::internal::GetCapturedStderr();  // the menu music is missing here, and said so
    if (!audio.hasDevice()) GTEST_SKIP() << "no disk audio driver in this SDL";
    EXPECT_TRUE(audio.resting()) << "nothing sounds yet";
    audio.play(kSndButton, false);
    EXPECT_FALSE(audio.resting());
    EXPECT_TRUE(audio.isPlaying(kSndButton));
    waitFor([&] { return !audio.isPlaying(kSndButton); });
    ASSERT_FALSE(audio.isPlaying(kSndButton));
    audio.idle();
    EXPECT_TRUE(audio.resting());
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // some 150 buffers, were it awake

    audio.play(kSndTestMusic, true);
    EXPECT_FALSE(audio.resting());
    std::size_t start = heardFrames();
    waitFor([&] { return heardFrames() > start + 5 * music.size(); });
    audio.pauseAll();
    EXPECT_TRUE(audio.resting()) << "minimised";
    EXPECT_TRUE(audio.isPlaying(kSndTestMusic)) << "a paused loop is still the one playing";
    audio.resumeAll();
    EXPECT_FALSE(audio.resting());
    start = heardFrames();
    waitFor([&] { return heardFrames() > start + 5 * music.size(); });
    EXPECT_TRUE(audio.isPlaying(kSndTestMusic));
    audio.stop(kSndTestMusic);
    EXPECT_FALSE(audio.isPlaying(kSndTestMusic));
    EXPECT_TRUE(audio.resting());
  }
  const std::vector<Frame> out = readFrames(heard);
  const Frame silence{0, 0};
  std::size_t at = 0;
  while (at < out.size() && out[at] == silence) ++at;
  ASSERT_LE(at + click.size(), out.size());
  EXPECT_TRUE(std::equal(click.begin(), click.end(), out.begin() + static_cast<std::ptrdiff_t>(at))) << "the click, whole";
  at += click.size();
  const std::size_t quiet = at;
  while (at < out.size() && out[at] == silence) ++at;
  EXPECT_LT(at - quiet, 16u * 1024) << "frames of silence mixed while nothing sounded";
  const std::size_t from = at;
  for (; at < out.size() && out[at] != silence; ++at) {
    ASSERT_EQ(out[at], music[(at - from) % music.size()]) << "frame " << at - from << " of the music";
  }
  EXPECT_GE(at - from, 4 * music.size()) << "joins heard";
  for (; at < out.size(); ++at) ASSERT_EQ(out[at], silence) << "after the music stopped";
}

// Each looped sound answers for itself, whichever of them streams: two loops at once, stopped
// one after the other; a click is playing as soon as it is asked for.
TEST(SdlAudio, EachLoopIsPlayingUntilItIsStopped) {
  SdlAudio audio(soundDir());
  audio.play(kSndMenuMusic, true);
  audio.play(kSndTestMusic, true);
  EXPECT_TRUE(audio.isPlaying(kSndMenuMusic));
  EXPECT_TRUE(audio.isPlaying(kSndTestMusic));
  audio.stop(kSndMenuMusic);
  EXPECT_FALSE(audio.isPlaying(kSndMenuMusic));
  EXPECT_TRUE(audio.isPlaying(kSndTestMusic));
  audio.play(kSndMenuMusic, true);
  audio.stop(kSndTestMusic);
  EXPECT_TRUE(audio.isPlaying(kSndMenuMusic));
  EXPECT_FALSE(audio.isPlaying(kSndTestMusic));
  audio.play(kSndButton, false);
  EXPECT_TRUE(audio.isPlaying(kSndButton));
  audio.stop(kSndMenuMusic);
  audio.stop(kSndButton);
  EXPECT_FALSE(audio.isPlaying(kSndMenuMusic));
  EXPECT_FALSE(audio.isPlaying(kSndButton));
  if (audio.hasDevice()) {
    EXPECT_TRUE(audio.resting());
  }
}

}  // namespace
}  // namespace sel
