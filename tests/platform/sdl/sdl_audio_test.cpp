// Sound: the clicks through SDL_mixer, the music streamed on a device of its own, and the reader
// that streams it. What a device played is read back from SDL's disk driver, which writes every
// buffer it is given to a file (the file named when the device opens).
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/assets.h"
#include "asset_manifest.h"
#include "platform/sdl/music_stream.h"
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

std::string le(std::uint32_t v, int bytes) {
  std::string out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return out;
}

// A RIFF file of the given parts (id, bytes), each padded to an even size as the form asks.
using Part = std::pair<std::string, std::string>;
std::string riff(const std::vector<Part>& parts, const std::string& form = "WAVE") {
  std::string body = form;
  for (const auto& [id, bytes] : parts) {
    body += id + le(static_cast<std::uint32_t>(bytes.size()), 4) + bytes;
    if (bytes.size() % 2) body.push_back('\0');
  }
  return "RIFF" + le(static_cast<std::uint32_t>(body.size()), 4) + body;
}

std::string format(int tag, int channels, std::uint32_t rate, int bits, int align = -1) {
  if (align < 0) align = channels * bits / 8;
  return le(static_cast<std::uint32_t>(tag), 2) + le(static_cast<std::uint32_t>(channels), 2) + le(rate, 4) +
         le(rate * static_cast<std::uint32_t>(align), 4) + le(static_cast<std::uint32_t>(align), 2) +
         le(static_cast<std::uint32_t>(bits), 2);
}

std::string samples(const std::vector<std::int16_t>& s) {
  std::string out;
  for (std::int16_t v : s) out += le(static_cast<std::uint16_t>(v), 2);
  return out;
}

std::string stereo(const std::vector<Frame>& frames) {
  std::vector<std::int16_t> s;
  for (const Frame& f : frames) s.push_back(f.first), s.push_back(f.second);
  return samples(s);
}

void writeFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// 44.1 kHz 16-bit stereo, as the synthesiser writes it.
void writeWav(const fs::path& file, const std::vector<Frame>& frames) {
  writeFile(file, riff({{"fmt ", format(1, 2, 44100, 16)}, {"data", stereo(frames)}}));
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

// A folder of the test's own for the files it writes.
struct Folder {
  fs::path dir = fs::temp_directory_path() / ("selvarin-wav-" + std::to_string(getpid()));
  Folder() { fs::create_directories(dir); }
  ~Folder() { fs::remove_all(dir); }
};

// Read in pieces of every size, over many passes, the loop gives its samples in order and starts
// again at the first right after the last, to the sample, whatever comes around them in the file
// (other parts before and after, an odd byte that is not a whole frame).
TEST(WavLoop, RepeatsItsSamplesExactlyToTheFrame) {
  Folder folder;
  struct Case {
    int channels;
    std::vector<std::int16_t> samples;
  };
  const std::vector<Case> cases{{2, {1, -1, 2, -2, 3, -3, 4, -4, 5, -5, 6, -6, 7, -7}}, {1, {10, 20, 30, 40, 50}}};
  for (const Case& c : cases) {
    const fs::path file = folder.dir / "loop.wav";
    writeFile(file, riff({{"LIST", "abc"},
                          {"fmt ", format(1, c.channels, 22050, 16)},
                          {"junk", std::string(5, 'x')},
                          {"data", samples(c.samples) + "\x7f"},
                          {"LIST", "tail"}}));
    std::string why;
    const auto loop = WavLoop::open(file, why);
    ASSERT_TRUE(loop) << why;
    EXPECT_EQ(loop->rate(), 22050);
    EXPECT_EQ(loop->channels(), c.channels);
    const std::size_t frames = c.samples.size() / static_cast<std::size_t>(c.channels);
    EXPECT_EQ(loop->frames(), frames);
    std::vector<std::int16_t> heard;
    for (std::size_t piece = 0; heard.size() < 12 * c.samples.size(); ++piece) {
      std::vector<std::int16_t> part((1 + piece % 4) * static_cast<std::size_t>(c.channels));
      ASSERT_TRUE(loop->read(reinterpret_cast<std::uint8_t*>(part.data()), part.size() * 2));
      heard.insert(heard.end(), part.begin(), part.end());
      EXPECT_EQ(loop->position(), (heard.size() / static_cast<std::size_t>(c.channels)) % frames);
    }
    for (std::size_t k = 0; k < heard.size(); ++k) {
      ASSERT_EQ(heard[k], c.samples[k % c.samples.size()]) << "sample " << k << " in " << c.channels << " channels";
    }
  }
}

// What it cannot stream it refuses, saying why, without reading past anything the file claims.
TEST(WavLoop, RefusesFilesItCannotStream) {
  Folder folder;
  const std::string pcm = format(1, 2, 44100, 16), data = stereo(pattern(10, 1));
  const std::string whole = riff({{"fmt ", pcm}, {"data", data}});
  std::string longer = whole;  // the samples claim more than the file holds
  longer.replace(40, 4, le(4000, 4));
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"an empty file", ""},
      {"cut within its first bytes", whole.substr(0, 10)},
      {"another RIFF form", riff({{"fmt ", pcm}, {"data", data}}, "AVI ")},
      {"samples and no format", riff({{"data", data}})},
      {"a format and no samples", riff({{"fmt ", pcm}})},
      {"a format cut short", riff({{"fmt ", pcm.substr(0, 12)}, {"data", data}})},
      {"float samples", riff({{"fmt ", format(3, 2, 44100, 32)}, {"data", data}})},
      {"8-bit samples", riff({{"fmt ", format(1, 2, 44100, 8)}, {"data", data}})},
      {"three channels", riff({{"fmt ", format(1, 3, 44100, 16)}, {"data", data}})},
      {"a wrong frame size", riff({{"fmt ", format(1, 2, 44100, 16, 6)}, {"data", data}})},
      {"no sample rate", riff({{"fmt ", format(1, 2, 0, 16)}, {"data", data}})},
      {"samples cut short", longer},
      {"cut within its samples", whole.substr(0, whole.size() - 6)},
      {"no samples at all", riff({{"fmt ", pcm}, {"data", ""}})},
      {"less than one frame", riff({{"fmt ", pcm}, {"data", "abc"}})},
      {"a part longer than the file", "RIFF" + le(100, 4) + "WAVE" + "LIST" + le(0xFFFFFFF0u, 4) + pcm},
  };
  for (const auto& c : cases) {
    const fs::path file = folder.dir / "bad.wav";
    writeFile(file, c.bytes);
    std::string why;
    EXPECT_EQ(WavLoop::open(file, why), nullptr) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
  }
  std::string why;
  EXPECT_EQ(WavLoop::open(folder.dir / "missing.wav", why), nullptr);
  EXPECT_FALSE(why.empty());
}

// A file cut short while it plays gives silence from there on, and says so; it never reads
// what is not there.
TEST(WavLoop, AFileCutShortWhileItPlaysGoesSilent) {
  Folder folder;
  const fs::path file = folder.dir / "cut.wav";
  const std::vector<Frame> music = pattern(20000, 1);
  writeWav(file, music);
  std::string why;
  const auto loop = WavLoop::open(file, why);
  ASSERT_TRUE(loop) << why;
  std::vector<Frame> part(100);
  ASSERT_TRUE(loop->read(reinterpret_cast<std::uint8_t*>(part.data()), part.size() * 4));
  EXPECT_EQ(part.front(), music.front());
  fs::resize_file(file, 44 + 4 * 4000);
  part.assign(8000, Frame{1, 1});
  EXPECT_FALSE(loop->read(reinterpret_cast<std::uint8_t*>(part.data()), part.size() * 4));
  EXPECT_EQ(part.back(), (Frame{0, 0}));
  part.assign(50, Frame{1, 1});
  EXPECT_FALSE(loop->read(reinterpret_cast<std::uint8_t*>(part.data()), part.size() * 4));
  EXPECT_TRUE(std::all_of(part.begin(), part.end(), [](const Frame& f) { return f == Frame{0, 0}; }));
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

// What the music's device is handed at a time.
const std::size_t kBuffer = static_cast<std::size_t>(MusicDevice::bufferFrames(44100));

std::size_t framesIn(const fs::path& file) {
  std::error_code e;
  const auto n = fs::file_size(file, e);
  return e ? 0u : static_cast<std::size_t>(n / 4);
}

// A click, then the music looped across a minimise and back. The clicks' mixer plays the click
// whole and then rests, the music playing or not: the music has a device of its own, which plays
// it as one unbroken repetition of its file, with no frame lost or added at any join or at the
// pause, is handed nothing while the window is away, and rests once the music stops.
TEST_F(HeardSound, TheStreamedLoopJoinsWithoutAGapAndEachDeviceRestsInSilence) {
  const std::vector<Frame> click = pattern(700, 1000), music = pattern(3001, 5000);
  writeWav(dir_ / (std::string(kSndButton) + ".wav"), click);
  writeWav(dir_ / (std::string(kSndTestMusic) + ".wav"), music);
  const fs::path heard = dir_ / "heard.raw", streamed = dir_ / "music.raw";
  const auto still = [](const fs::path& file) {  // nothing more reaches the file
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::size_t n = framesIn(file);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    return framesIn(file) == n;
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

    SDL_setenv("SDL_DISKAUDIOFILE", streamed.c_str(), 1);  // for the music's device, opened now
    audio.play(kSndTestMusic, true);
    audio.idle();
    EXPECT_FALSE(audio.musicResting());
    EXPECT_TRUE(audio.resting()) << "the clicks' mixer, while only music plays";
    waitFor([&] { return framesIn(streamed) > 2 * kBuffer; });  // a buffer of silence first, at worst
    audio.pauseAll();
    EXPECT_TRUE(audio.musicResting()) << "minimised";
    EXPECT_TRUE(audio.isPlaying(kSndTestMusic)) << "a paused loop is still the one playing";
    EXPECT_TRUE(still(streamed)) << "music handed over while minimised";
    const std::size_t away = framesIn(streamed);
    audio.resumeAll();
    EXPECT_FALSE(audio.musicResting());
    EXPECT_TRUE(audio.resting());
    waitFor([&] { return framesIn(streamed) > away + 2 * kBuffer; });
    EXPECT_TRUE(audio.isPlaying(kSndTestMusic));
    audio.stop(kSndTestMusic);
    EXPECT_FALSE(audio.isPlaying(kSndTestMusic));
    EXPECT_TRUE(audio.musicResting());
    EXPECT_TRUE(audio.resting());
    EXPECT_TRUE(still(streamed)) << "music handed over after its stop";
  }
  const Frame silence{0, 0};
  const std::vector<Frame> clicks = readFrames(heard);
  std::size_t at = 0;
  while (at < clicks.size() && clicks[at] == silence) ++at;
  ASSERT_LE(at + click.size(), clicks.size());
  EXPECT_TRUE(std::equal(click.begin(), click.end(), clicks.begin() + static_cast<std::ptrdiff_t>(at))) << "the click, whole";
  EXPECT_LT(clicks.size() - at - click.size(), 16u * 1024) << "frames of silence mixed while nothing sounded";
  at += click.size();
  for (; at < clicks.size(); ++at) ASSERT_EQ(clicks[at], silence) << "after the click";

  const std::vector<Frame> out = readFrames(streamed);
  at = 0;
  while (at < out.size() && out[at] == silence) ++at;
  const std::size_t from = at;
  for (; at < out.size() && out[at] != silence; ++at) {
    ASSERT_EQ(out[at], music[(at - from) % music.size()]) << "frame " << at - from << " of the music";
  }
  EXPECT_GE(at - from, 10 * music.size()) << "joins heard";
  for (; at < out.size(); ++at) ASSERT_EQ(out[at], silence) << "after the music stopped";
}

// Two loops at once (the menu's music starts a moment before the test's stops) are mixed on the
// music's device, each from its first frame; the one stopped leaves the other playing on
// unbroken, and neither is heard before the step that started it ends.
TEST_F(HeardSound, LoopsTogetherAreMixedAndEachStopsAlone) {
  const std::vector<Frame> menu = pattern(1500, 100), test = pattern(2001, 7000);
  writeWav(dir_ / (std::string(kSndMenuMusic) + ".wav"), menu);
  writeWav(dir_ / (std::string(kSndTestMusic) + ".wav"), test);
  const fs::path streamed = dir_ / "music.raw";
  {
    testing::internal::CaptureStderr();
    SdlAudio audio(dir_);
    testing::internal::GetCapturedStderr();
    if (!audio.hasDevice()) GTEST_SKIP() << "no disk audio driver in this SDL";
    SDL_setenv("SDL_DISKAUDIOFILE", streamed.c_str(), 1);
    audio.play(kSndTestMusic, true);
    audio.play(kSndMenuMusic, true);
    audio.idle();
    waitFor([&] { return framesIn(streamed) > 2 * kBuffer; });
    audio.stop(kSndTestMusic);
    audio.idle();
    EXPECT_TRUE(audio.isPlaying(kSndMenuMusic));
    EXPECT_FALSE(audio.isPlaying(kSndTestMusic));
    const std::size_t both = framesIn(streamed);  // and the buffer it may be writing yet
    waitFor([&] { return framesIn(streamed) > both + 2 * kBuffer; });
    audio.stop(kSndMenuMusic);
    EXPECT_TRUE(audio.musicResting());
  }
  const std::vector<Frame> out = readFrames(streamed);
  const Frame silence{0, 0};
  std::size_t at = 0;
  while (at < out.size() && out[at] == silence) ++at;
  const std::size_t from = at;
  const auto sum = [&](std::size_t k) {
    const Frame a = menu[k % menu.size()], b = test[k % test.size()];
    return Frame{static_cast<std::int16_t>(a.first + b.first), static_cast<std::int16_t>(a.second + b.second)};
  };
  for (; at < out.size() && out[at] == sum(at - from); ++at) {
  }
  EXPECT_GE(at - from, 3 * test.size()) << "frames of both together";
  const std::size_t alone = at;
  for (; at < out.size() && out[at] != silence; ++at) {
    ASSERT_EQ(out[at], menu[(at - from) % menu.size()]) << "frame " << at - alone << " of the menu's alone";
  }
  EXPECT_GE(at - alone, 3 * menu.size()) << "frames of the menu's music alone";
  for (; at < out.size(); ++at) ASSERT_EQ(out[at], silence) << "after the music stopped";
}

// Music whose file the stream cannot read (here 8-bit) plays through SDL_mixer as it did before
// the music had a device of its own; that device never opens.
TEST_F(HeardSound, MusicTheStreamCannotReadPlaysThroughTheMixer) {
  std::string eightBit;
  for (int k = 0; k < 6000; ++k) eightBit.push_back(static_cast<char>(140 + k % 60));
  writeFile(dir_ / (std::string(kSndTestMusic) + ".wav"), riff({{"fmt ", format(1, 2, 44100, 8)}, {"data", eightBit}}));
  const fs::path heard = dir_ / "heard.raw", streamed = dir_ / "music.raw";
  {
    testing::internal::CaptureStderr();
    SdlAudio audio(dir_);
    testing::internal::GetCapturedStderr();
    if (!audio.hasDevice()) GTEST_SKIP() << "no disk audio driver in this SDL";
    SDL_setenv("SDL_DISKAUDIOFILE", streamed.c_str(), 1);
    testing::internal::CaptureStderr();
    audio.play(kSndTestMusic, true);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("plays through SDL_mixer"), std::string::npos) << said;
    EXPECT_TRUE(audio.isPlaying(kSndTestMusic));
    EXPECT_FALSE(audio.resting());
    waitFor([&] { return framesIn(heard) > 8 * eightBit.size(); });
    audio.stop(kSndTestMusic);
    EXPECT_FALSE(audio.isPlaying(kSndTestMusic));
    EXPECT_TRUE(audio.resting());
  }
  EXPECT_FALSE(fs::exists(streamed));
  const std::vector<Frame> out = readFrames(heard);
  EXPECT_GT(std::count_if(out.begin(), out.end(), [](const Frame& f) { return f != Frame{0, 0}; }),
            static_cast<std::ptrdiff_t>(4 * eightBit.size() / 2))
      << "the music, mixed";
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
