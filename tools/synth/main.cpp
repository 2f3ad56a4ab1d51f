// Renders the app's sounds into a directory at build time:
//   selvarin_synth OUTDIR
// Exits non-zero with a message when anything cannot be written, so the build stops rather
// than packaging missing or stale sounds.
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "synth.h"

namespace {

struct Sound {
  const char* file;
  sel::synth::Samples (*make)();
};

constexpr Sound kSounds[] = {
    {"snd_button.wav", sel::synth::buttonClick},
    {"snd_where_we_started.wav", sel::synth::whereWeStarted},
    {"snd_legendary.wav", sel::synth::legendary},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: selvarin_synth OUTDIR\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::error_code error;
  std::filesystem::create_directories(dir, error);
  if (error) {
    std::cerr << "selvarin_synth: cannot create " << dir.string() << ": " << error.message()
              << '\n';
    return 1;
  }
  try {
    for (const Sound& sound : kSounds) sel::synth::writeWav(dir / sound.file, sound.make());
  } catch (const std::exception& e) {
    std::cerr << "selvarin_synth: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
