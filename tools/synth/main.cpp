// Renders the sounds of the asset manifest into a directory at build time:
//   selvarin_synth OUTDIR
// Exits non-zero with a message when anything cannot be written, so the build stops rather
// than packaging missing or stale sounds.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "asset_manifest.h"
#include "synth.h"

namespace {

// The synthesiser's voices; the asset manifest says which sound each one makes.
struct Voice {
  std::string_view name;
  sel::synth::Samples (*make)();
};

constexpr Voice kVoices[] = {
    {"click", sel::synth::buttonClick},
    {"where_we_started", sel::synth::whereWeStarted},
    {"legendary", sel::synth::legendary},
};

const Voice* findVoice(std::string_view name) {
  for (const Voice& v : kVoices) {
    if (v.name == name) return &v;
  }
  return nullptr;
}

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
    for (const sel::manifest::Sound& sound : sel::manifest::kSounds) {
      const Voice* voice = findVoice(sound.voice);
      if (!voice) {
        std::cerr << "selvarin_synth: no voice '" << sound.voice << "' for " << sound.name << '\n';
        return 1;
      }
      sel::synth::writeWav(dir / (std::string(sound.name) + ".wav"), voice->make());
    }
  } catch (const std::exception& e) {
    std::cerr << "selvarin_synth: " << e.what() << '\n';
    return 1;
  }
  return 0;
}
