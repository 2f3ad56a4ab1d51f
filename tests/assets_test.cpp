// Everything the app draws and plays is where the back ends look for it.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "app/assets.h"
#include "asset_manifest.h"
#include "script/session.h"
#include "shell/sprite_catalog.h"

namespace sel {
namespace {

// Checks that the files behind the sprite catalogue, the sound list and the font set exist and
// have the expected form, and that the asset and sound folders are found from the binary's path.
// The first two tests read the folders that assetDir and soundDir give. The prefix test builds
// empty folder trees in the temporary directory and asks assetDirFor and soundDirFor about them,
// clearing the tree between cases.
std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(Assets, EverySpriteFrameIsAnSvgOfItsCataloguedSize) {
  const auto dir = assetDir() / "sprites";
  // The size attributes of the root element, e.g. <svg ... width="520" height="140" ...>.
  const auto attribute = [](const std::string& svg, const std::string& name) {
    const std::size_t root = svg.find("<svg");
    // The space before the name keeps stroke-width from matching width, and a match past the root
    // tag's '>' is refused, as it belongs to an inner element.
    const std::size_t at = svg.find(" " + name + "=\"", root);
    if (root == std::string::npos || at == std::string::npos || at > svg.find('>', root)) return -1.0f;
    // The number starts after the space, the name and =", so for height at 6 + 3 = 9 characters
    // past the match.
    return std::stof(svg.substr(at + name.size() + 3));
  };
  for (const SpriteInfo& s : allSprites()) {
    for (int f = 0; f < s.frames; ++f) {
      const auto file = dir / (std::string(s.name) + "_" + std::to_string(f) + ".svg");
      SCOPED_TRACE(file.string());
      const std::string svg = slurp(file);
      ASSERT_FALSE(svg.empty());
      EXPECT_FLOAT_EQ(attribute(svg, "width"), s.width);
      EXPECT_FLOAT_EQ(attribute(svg, "height"), s.height);
      EXPECT_EQ(svg.find("<text"), std::string::npos) << "the renderer draws no SVG text";
    }
    // A sprite with 2 frames has _0 and _1, so _2 must not exist; a frame that was added but not
    // catalogued fails here.
    const auto extra = dir / (std::string(s.name) + "_" + std::to_string(s.frames) + ".svg");
    EXPECT_FALSE(std::filesystem::exists(extra)) << "more frames than catalogued: " << s.name;
  }
}

TEST(Assets, TheSoundsAndFontsAreInPlace) {
  for (const manifest::Sound& sound : manifest::kSounds) {
    const auto file = soundDir() / (std::string(sound.name) + ".wav");
    // A missing file fails too, because file_size throws.
    EXPECT_GT(std::filesystem::file_size(file), 44u) << file;
  }
  EXPECT_NO_THROW(FontSet(assetDir() / "fonts"));
  EXPECT_TRUE(std::filesystem::exists(assetDir() / "fonts" / "COPYRIGHT-Noto.txt"));
}

// Installed as PREFIX/bin/selvarin, the app reads PREFIX/share/selvarin; an assets folder beside
// the binary comes first; with neither it reads the build's folders.
TEST(Assets, TheBinaryFindsItsFilesFromItsOwnPrefix) {
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / "selvarin-prefix-test";
  fs::remove_all(root);
  const fs::path exe = root / "usr" / "bin" / "selvarin";
  const fs::path share = root / "usr" / "share" / "selvarin";
  const fs::path beside = root / "usr" / "bin" / "assets";
  struct Case {
    const char* name;
    std::vector<fs::path> folders;
    fs::path assets, sounds;
  };
  // The folders alone decide the result. In the last case share has fonts but no sounds, so the
  // two lookups give different roots.
  const Case cases[] = {
      {"nothing installed", {}, SELVARIN_ASSET_DIR, SELVARIN_SOUND_DIR},
      {"installed under the prefix", {share / "fonts", share / "sounds"}, share, share / "sounds"},
      {"an assets folder beside the binary",
       {share / "fonts", share / "sounds", beside / "fonts", beside / "sounds"}, beside, beside / "sounds"},
      {"fonts without sounds", {share / "fonts"}, share, SELVARIN_SOUND_DIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Folders of the case before would win the lookup if they stayed.
    fs::remove_all(root);
    fs::create_directories(exe.parent_path());
    for (const auto& f : c.folders) fs::create_directories(f);
    EXPECT_EQ(assetDirFor(exe), c.assets);
    EXPECT_EQ(soundDirFor(exe), c.sounds);
  }
  EXPECT_EQ(assetDirFor({}), fs::path(SELVARIN_ASSET_DIR)) << "no binary known";
  fs::remove_all(root);
}

TEST(Assets, AMissingFontFolderIsNamedInTheError) {
  try {
    // The constructor must throw a std::runtime_error that names the folder; if it returns, FAIL
    // ends the test.
    FontSet fonts("/nonexistent-fonts");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-fonts"), std::string::npos);
  }
}

}  // namespace
}  // namespace sel
