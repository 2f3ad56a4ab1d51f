#pragma once
// The app's three sounds, rendered from code at build time so the repository holds no audio
// files and every build makes the same bytes. All sounds are 16-bit interleaved stereo at
// kSampleRate. The two music loops are exact whole bars long and are rendered as circles:
// notes that ring past the end come back in at the start, so the player can loop them with
// no gap and no click.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace sel::synth {

inline constexpr int kSampleRate = 44100;
inline constexpr int kChannels = 2;

// Interleaved left/right frames.
using Samples = std::vector<int16_t>;

// The UI tap: a soft wooden "tok", about 60 ms.
[[nodiscard]] Samples buttonClick();
// Menu music: a warm F major loop, 8 bars at 84 BPM.
[[nodiscard]] Samples whereWeStarted();
// Test music: a lighter, busier A minor marimba loop, 16 bars at 105 BPM.
[[nodiscard]] Samples legendary();

// Writes a 16-bit PCM WAV of interleaved stereo samples. Throws std::runtime_error when the
// file cannot be written, std::invalid_argument when the samples are not whole frames.
void writeWav(const std::filesystem::path& path, const Samples& samples);

}  // namespace sel::synth
