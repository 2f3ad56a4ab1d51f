// The synthesiser's sounds are judged here the way a listener would notice faults: loops that
// click or gap at the join, clipping, sounds far too quiet or shrill, a click that rings on,
// and WAV files a player would misread.
#include "synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using sel::synth::kChannels;
using sel::synth::kSampleRate;
using sel::synth::Samples;

struct SoundCase {
  const char* name;
  Samples (*make)();
};

void PrintTo(const SoundCase& sound, std::ostream* out) { *out << sound.name; }

template <typename Case>
std::string caseName(const ::testing::TestParamInfo<Case>& test) {
  return test.param.name;
}

// Rendering a loop takes a moment; each test reads the same render.
const Samples& rendered(const SoundCase& sound) {
  static std::map<std::string, Samples> cache;
  auto found = cache.find(sound.name);
  if (found == cache.end()) found = cache.emplace(sound.name, sound.make()).first;
  return found->second;
}

size_t frames(const Samples& s) { return s.size() / kChannels; }

double seconds(const Samples& s) { return static_cast<double>(frames(s)) / kSampleRate; }

int sampleAt(const Samples& s, size_t frame, int channel) {
  return s[frame * kChannels + static_cast<size_t>(channel)];
}

double toDbfs(double level) { return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0); }

double peakDbfs(const Samples& s) {
  int peak = 0;
  for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
  return toDbfs(peak);
}

// RMS over frames [begin, end) of both channels, in dBFS.
double rmsDbfs(const Samples& s, size_t begin, size_t end) {
  double sum = 0.0;
  for (size_t i = begin * kChannels; i < end * kChannels; ++i)
    sum += static_cast<double>(s[i]) * s[i];
  return toDbfs(std::sqrt(sum / static_cast<double>((end - begin) * kChannels)));
}

// A rough "where the energy sits" figure: for a sine of frequency f, the RMS of the sample to
// sample difference is 2 sin(pi f / rate) times the RMS of the signal. Shrill sounds score high.
double brightnessHz(const Samples& s) {
  double signal = 0.0, slope = 0.0;
  for (int c = 0; c < kChannels; ++c) {
    for (size_t i = 1; i < frames(s); ++i) {
      const double x = sampleAt(s, i, c), d = x - sampleAt(s, i - 1, c);
      signal += x * x;
      slope += d * d;
    }
  }
  return kSampleRate / std::numbers::pi * std::asin(0.5 * std::sqrt(slope / signal));
}

double median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

size_t framesOf(double secs) { return static_cast<size_t>(secs * kSampleRate); }

// ---------------------------------------------------------------------------------------------

const SoundCase kLoops[] = {
    {"where_we_started", sel::synth::whereWeStarted},
    {"legendary", sel::synth::legendary},
};

class MusicLoop : public ::testing::TestWithParam<SoundCase> {};

TEST_P(MusicLoop, LastsAtLeastTwentySecondsOfWholeFrames) {
  const Samples& s = rendered(GetParam());
  EXPECT_EQ(s.size() % kChannels, 0u);
  EXPECT_GE(seconds(s), 20.0);
}

// Played on repeat, the last frame is followed by the first. The step across that join, and
// the change of slope there, must look like the music's ordinary motion (its median over the
// whole loop); a note cut off at the end, or a tail not wrapped round to the start, makes them
// many times larger.
TEST_P(MusicLoop, JoinMovesLikeTheRestOfTheMusic) {
  const Samples& s = rendered(GetParam());
  const long n = static_cast<long>(frames(s));
  for (int c = 0; c < kChannels; ++c) {
    // x(i) reads the loop as a circle; i = 0 is the first frame after the join.
    auto x = [&](long i) {
      return static_cast<double>(sampleAt(s, static_cast<size_t>((i + n) % n), c));
    };
    auto step = [&](long i) { return std::abs(x(i) - x(i - 1)); };
    auto bend = [&](long i) { return std::abs(x(i) - 2.0 * x(i - 1) + x(i - 2)); };
    std::vector<double> steps, bends;
    for (long i = 0; i < n; ++i) {
      steps.push_back(step(i));
      bends.push_back(bend(i));
    }
    SCOPED_TRACE("channel " + std::to_string(c));
    EXPECT_LE(step(0), 3.0 * median(steps));
    EXPECT_LE(std::max(bend(0), bend(1)), 5.0 * median(bends));
  }
}

TEST_P(MusicLoop, HasNoSilentGapAtEitherEnd) {
  const Samples& s = rendered(GetParam());
  const size_t edge = framesOf(0.05);
  EXPECT_GT(rmsDbfs(s, 0, edge), -40.0);
  EXPECT_GT(rmsDbfs(s, frames(s) - edge, frames(s)), -40.0);
}

// Headroom for the player's mixing, loud enough to be heard next to the click, warm rather
// than shrill, and centred on zero so starting and stopping playback does not thump.
TEST_P(MusicLoop, LevelsAreSafeAndPleasant) {
  const Samples& s = rendered(GetParam());
  EXPECT_LE(peakDbfs(s), -3.0);
  EXPECT_GE(peakDbfs(s), -9.0);
  const double loudness = rmsDbfs(s, 0, frames(s));
  EXPECT_GE(loudness, -26.0);
  EXPECT_LE(loudness, -12.0);
  EXPECT_LT(brightnessHz(s), 1500.0);
  for (int c = 0; c < kChannels; ++c) {
    double sum = 0.0;
    for (size_t i = 0; i < frames(s); ++i) sum += sampleAt(s, i, c);
    EXPECT_LT(std::abs(sum / static_cast<double>(frames(s))), 10.0) << "DC on channel " << c;
  }
}

INSTANTIATE_TEST_SUITE_P(Sounds, MusicLoop, ::testing::ValuesIn(kLoops), caseName<SoundCase>);

// ---------------------------------------------------------------------------------------------

TEST(ButtonClick, IsShortSoftAndDiesAway) {
  const Samples s = sel::synth::buttonClick();
  ASSERT_EQ(s.size() % kChannels, 0u);
  EXPECT_GT(seconds(s), 0.02);
  EXPECT_LT(seconds(s), 0.2);
  EXPECT_LE(peakDbfs(s), -3.0);
  EXPECT_GE(peakDbfs(s), -15.0);
  EXPECT_LT(brightnessHz(s), 2500.0);

  // Loud at the start, at least 30 dB down by the last quarter, and it ends on silence so
  // nothing snaps when the sound stops.
  const size_t quarter = frames(s) / 4;
  EXPECT_GT(rmsDbfs(s, 0, quarter) - rmsDbfs(s, frames(s) - quarter, frames(s)), 30.0);
  for (int c = 0; c < kChannels; ++c) EXPECT_LE(std::abs(sampleAt(s, frames(s) - 1, c)), 16);
  // It also starts from silence rather than on a step.
  for (int c = 0; c < kChannels; ++c) EXPECT_LE(std::abs(sampleAt(s, 0, c)), 16);
}

// ---------------------------------------------------------------------------------------------

const SoundCase kAllSounds[] = {
    {"button", sel::synth::buttonClick},
    {"where_we_started", sel::synth::whereWeStarted},
    {"legendary", sel::synth::legendary},
};

class EverySound : public ::testing::TestWithParam<SoundCase> {};

// The build writes these files: a second render must give the same samples, or every build
// would change the app's assets (unseeded noise, uninitialised memory).
TEST_P(EverySound, RendersTheSameEveryTime) {
  EXPECT_TRUE(GetParam().make() == rendered(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySound, ::testing::ValuesIn(kAllSounds), caseName<SoundCase>);

// ---------------------------------------------------------------------------------------------

uint32_t readLe(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i)
    value = value << 8 | static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]);
  return value;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct WavCase {
  const char* name;
  Samples samples;
};

void PrintTo(const WavCase& wav, std::ostream* out) { *out << wav.name; }

class WavFile : public ::testing::TestWithParam<WavCase> {};

TEST_P(WavFile, HeaderDescribesTheDataAndSamplesRoundTrip) {
  const Samples& samples = GetParam().samples;
  const auto path = std::filesystem::path(::testing::TempDir()) /
                    (std::string("synth_") + GetParam().name + ".wav");
  sel::synth::writeWav(path, samples);
  const std::string b = readFile(path);
  std::filesystem::remove(path);

  const size_t dataBytes = samples.size() * 2;
  ASSERT_EQ(b.size(), 44 + dataBytes);
  EXPECT_EQ(b.substr(0, 4), "RIFF");
  EXPECT_EQ(readLe(b, 4, 4), b.size() - 8);
  EXPECT_EQ(b.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(readLe(b, 16, 4), 16u);
  EXPECT_EQ(readLe(b, 20, 2), 1u);  // PCM
  EXPECT_EQ(readLe(b, 22, 2), 2u);
  EXPECT_EQ(readLe(b, 24, 4), 44100u);
  EXPECT_EQ(readLe(b, 28, 4), 44100u * 4);
  EXPECT_EQ(readLe(b, 32, 2), 4u);
  EXPECT_EQ(readLe(b, 34, 2), 16u);
  EXPECT_EQ(b.substr(36, 4), "data");
  EXPECT_EQ(readLe(b, 40, 4), dataBytes);
  Samples back(samples.size());
  for (size_t i = 0; i < back.size(); ++i) back[i] = static_cast<int16_t>(readLe(b, 44 + 2 * i, 2));
  EXPECT_EQ(back, samples);
}

INSTANTIATE_TEST_SUITE_P(Sounds, WavFile,
                         ::testing::Values(WavCase{"extremes", {0, -1, 32767, -32768, 1, 256}},
                                           WavCase{"empty", {}},
                                           WavCase{"button", sel::synth::buttonClick()}),
                         caseName<WavCase>);

TEST(WavFileErrors, RefusesHalfFramesAndUnwritablePaths) {
  const auto dir = std::filesystem::path(::testing::TempDir());
  std::filesystem::remove(dir / "synth_half.wav");
  EXPECT_THROW(sel::synth::writeWav(dir / "synth_half.wav", Samples{1, 2, 3}),
               std::invalid_argument);
  EXPECT_THROW(sel::synth::writeWav(dir / "no_such_dir" / "x.wav", Samples{1, 2}),
               std::runtime_error);
  EXPECT_FALSE(std::filesystem::exists(dir / "synth_half.wav"));
}

}  // namespace
