#pragma once
// The app's files checked at start against the manifest the build wrote beside them
// (manifest.json: the size and SHA-256 of every font, sound and picture), so that a damaged,
// cut or swapped file stops the app with its name instead of showing a wrong font, a black
// screen or a button that is not there.
// Cheap enough for every start: each file's size is compared every time; its SHA-256 only when
// the file was modified after the manifest was written, as the build wrote the manifest from
// the files it had and an install keeps their times (the manifest's own time is the stamp).
#include <filesystem>
#include <string>
#include <vector>

namespace sel {

struct AssetFolders {
  std::filesystem::path manifest;  // manifest.json
  std::filesystem::path assets;    // fonts/ and sprites/
  std::filesystem::path sounds;    // the files the manifest names sounds/...
};

// The folders of the binary that runs (see assets.h); its manifest lies beside its sounds.
[[nodiscard]] AssetFolders installedAssets();

// One line per file that is not the build's (or about the manifest itself when it cannot be
// read), each naming the file and what is wrong; empty when all is well. With `everyHash` every
// file is hashed, whatever its time.
[[nodiscard]] std::vector<std::string> checkAssets(const AssetFolders& folders, bool everyHash = false);

}  // namespace sel
