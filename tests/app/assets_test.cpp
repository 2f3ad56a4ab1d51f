// Everything the app draws and plays is where the back ends look for it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "app/asset_check.h"
#include "app/assets.h"
#include "app/sha256.h"
#include "asset_manifest.h"
#include "script/session.h"
#include "shell/sprite_catalog.h"

namespace sel {
namespace {

// Checks on disk that sprites, sounds and fonts are where the app's path functions point, that
// SHA-256 gives known digests, and that damaged files are reported. The tests build up from parts
// to whole: folder lookup and hashing first, then checkAssets on the build's real files, then on a
// small made-up tree, and last the copied binary run through a shell. Those that change files work
// in folders under the system's temporary directory and clear them before use, since leftovers
// would change the outcome. Each table of cases restores an undamaged state before it applies the
// next case.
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
    // The attribute counts only if it stands before the '>' that closes the root tag, so a width
    // on an inner shape is not taken for the picture's. The leading space in the search keeps
    // stroke-width from matching width. When nothing is found the result is -1, which fails the
    // comparison with a catalogued size.
    const std::size_t root = svg.find("<svg");
    const std::size_t at = svg.find(" " + name + "=\"", root);
    if (root == std::string::npos || at == std::string::npos || at > svg.find('>', root)) return -1.0f;
    // Skips the space, the name and the two characters =" to reach the digits: for width that is 5
    // + 3 = 8 characters. stof stops at the closing quote.
    return std::stof(svg.substr(at + name.size() + 3));
  };
  for (const SpriteInfo& s : allSprites()) {
    // Frames are numbered from 0, so a sprite of 3 frames needs _0, _1 and _2.
    for (int f = 0; f < s.frames; ++f) {
      const auto file = dir / (std::string(s.name) + "_" + std::to_string(f) + ".svg");
      SCOPED_TRACE(file.string());
      const std::string svg = slurp(file);
      // slurp gives an empty string for a file it can't open, so this catches a missing frame as
      // well as an empty one. Being an ASSERT, it ends the whole test at the first such file.
      ASSERT_FALSE(svg.empty());
      EXPECT_FLOAT_EQ(attribute(svg, "width"), s.width);
      EXPECT_FLOAT_EQ(attribute(svg, "height"), s.height);
      EXPECT_EQ(svg.find("<text"), std::string::npos) << "the renderer draws no SVG text";
    }
    // The first number past the catalogued frames must be free: with 3 frames, _3 must not exist.
    // A picture added without raising the count in the catalogue is caught here.
    const auto extra = dir / (std::string(s.name) + "_" + std::to_string(s.frames) + ".svg");
    EXPECT_FALSE(std::filesystem::exists(extra)) << "more frames than catalogued: " << s.name;
  }
}

TEST(Assets, TheSoundsAndFontsAreInPlace) {
  for (const manifest::Sound& sound : manifest::kSounds) {
    const auto file = soundDir() / (std::string(sound.name) + ".wav");
    // file_size throws when the file is missing, which also fails the test; a file of 44 bytes or
    // fewer fails the comparison.
    EXPECT_GT(std::filesystem::file_size(file), 44u) << file;
  }
  // Constructing the set is the whole test: the object is dropped at once, and an exception from
  // loading is the failure.
  EXPECT_NO_THROW(FontSet(assetDir() / "fonts"));
  EXPECT_TRUE(std::filesystem::exists(assetDir() / "fonts" / "COPYRIGHT-Noto.txt"));
}

// Installed as PREFIX/bin/selvarin, the app reads PREFIX/share/selvarin; an assets folder beside
// the binary comes first; with neither it reads the build's folders.
TEST(Assets, TheBinaryFindsItsFilesFromItsOwnPrefix) {
  namespace fs = std::filesystem;
  // The name is the same on each run, so whatever an interrupted run left behind is removed first.
  const fs::path root = fs::temp_directory_path() / "selvarin-prefix-test";
  fs::remove_all(root);
  const fs::path exe = root / "usr" / "bin" / "selvarin";
  const fs::path share = root / "usr" / "share" / "selvarin";
  const fs::path beside = root / "usr" / "bin" / "assets";
  // Folders to create, then the two answers expected once they exist.
  struct Case {
    const char* name;
    std::vector<fs::path> folders;
    fs::path assets, sounds;
  };
  // Empty folders are enough for the lookup; no case puts a file in them. The third case has both
  // places present, which is what shows that the one beside the binary wins. The last shows that
  // assets and sounds are looked up separately: fonts under share select share for the assets,
  // while the sounds fall back to the build's folder.
  const Case cases[] = {
      {"nothing installed", {}, SELVARIN_ASSET_DIR, SELVARIN_SOUND_DIR},
      {"installed under the prefix", {share / "fonts", share / "sounds"}, share, share / "sounds"},
      {"an assets folder beside the binary",
       {share / "fonts", share / "sounds", beside / "fonts", beside / "sounds"}, beside, beside / "sounds"},
      {"fonts without sounds", {share / "fonts"}, share, SELVARIN_SOUND_DIR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(root);
    // The folder of the binary is made but the binary itself never is, so the lookup has to work
    // from the path it is given.
    fs::create_directories(exe.parent_path());
    for (const auto& f : c.folders) fs::create_directories(f);
    EXPECT_EQ(assetDirFor(exe), c.assets);
    EXPECT_EQ(soundDirFor(exe), c.sounds);
  }
  // An empty path stands for a binary whose place isn't known; the answer is then the build's
  // folder.
  EXPECT_EQ(assetDirFor({}), fs::path(SELVARIN_ASSET_DIR)) << "no binary known";
  fs::remove_all(root);
}

// FAIL returns from the test when the constructor doesn't throw. The catch takes
// std::runtime_error and types derived from it; another exception leaves the body and fails the
// test. The message has to carry the path that was asked for, so that a user can see which folder
// is missing.
TEST(Assets, AMissingFontFolderIsNamedInTheError) {
  try {
    FontSet fonts("/nonexistent-fonts");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("/nonexistent-fonts"), std::string::npos);
  }
}

// --- the check of the files at start ----------------------------------------------------------

// Digests of sha256sum; the lengths around 56 and 64 are where the padding takes a block more.
TEST(Sha256, KnownDigestsWholeAndInPieces) {
  struct Case {
    std::string message;
    const char* digest;
  };
  // Padding adds one byte and an 8-byte length, and the total is filled up to a multiple of 64. So
  // 55 + 9 = 64 still fits one block and 56 needs a second; 119 + 9 = 128 fits two blocks and 120
  // needs a third.
  const std::vector<Case> cases{
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(63, 'a'), "7d3e74a05d7db15bce4ad9ec0658ea98e3f06eeecf16b4c6fff2da457ddc2f34"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
      {std::string(65, 'a'), "635361c48bb9eab14198e76ea8ab7f1a41685d6ad62aa9146d301d4f17eb0ae0"},
      {std::string(119, 'a'), "31eba51c313a5c08226adf18d4a359cfdfd8d2e816b13f4af952f7ea6584dcfb"},
      {std::string(120, 'a'), "2f3d335432c70b580af0e8e1b3674a7c020d683aa5f73aaaedfdc55af904c21c"},
  };
  for (const Case& c : cases) {
    // The trace shows the length, not the text. Two cases are 56 long, so for those the digest in
    // the failure tells them apart.
    SCOPED_TRACE(c.message.size());
    EXPECT_EQ(sha256Hex(c.message), c.digest);
    // Pieces that don't divide 64 make the hash carry a partly filled block from one update to the
    // next. In pieces of 63, the 65-byte message arrives as 63 + 2, and the second update runs
    // over the block's end.
    for (const std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{63}}) {
      Sha256 sum;
      // substr shortens the last piece to what is left. For the empty message the loop doesn't
      // run, so hex is asked of a sum that was never updated.
      for (std::size_t at = 0; at < c.message.size(); at += piece) sum.update(std::string_view(c.message).substr(at, piece));
      EXPECT_EQ(sum.hex(), c.digest) << "in pieces of " << piece;
    }
  }
}

// Every file the build hashed into its manifest is there with its size and hash (which the
// build took with CMake's own SHA-256, so this also holds ours to it).
TEST(AssetCheck, TheBuildsFilesAreWhatItsManifestSays) {
  const AssetFolders folders = installedAssets();
  EXPECT_TRUE(std::filesystem::exists(folders.manifest)) << folders.manifest;
  // With true, unchanged files are hashed too, not just measured.
  const std::vector<std::string> problems = checkAssets(folders, true);
  // The text after << is evaluated only on failure, so front() is never called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
}

namespace fs = std::filesystem;

// A small app's worth of files and the manifest of them, as the build would write it: the
// files a little older than the manifest.
struct AssetFixture {
  // The process id keeps test processes that run at the same time out of each other's tree. root
  // has to stay the first member, because the initializer of folders reads it.
  fs::path root = fs::temp_directory_path() / ("selvarin-assets-" + std::to_string(::getpid()));
  // The sounds lie outside the assets folder, so a check that looked for all keys under one folder
  // would fail here.
  AssetFolders folders{root / "manifest.json", root / "share", root / "made" / "sounds"};
  // The sizes are 14, 18, 19 and 10 bytes, in this order; the messages expected further down quote
  // them, so a changed text here needs its number changed there.
  std::vector<std::pair<std::string, std::string>> files{{"fonts/Regular.ttf", "regular glyphs"},
                                                         {"fonts/Bold.ttf", "bold glyphs, wider"},
                                                         {"sprites/bg_menu_0.svg", "<svg width=\"1920\"/>"},
                                                         {"sounds/snd_button.wav", "RIFF click"}};

  // Turns a manifest key into a path. Keys that start with "sounds/" lose those 7 characters and
  // go under the sounds folder: sounds/snd_button.wav becomes made/sounds/snd_button.wav below
  // root. The others keep their whole key under share.
  fs::path place(const std::string& key) const {
    return key.rfind("sounds/", 0) == 0 ? folders.sounds / key.substr(7) : folders.assets / key;
  }
  // Rebuilds the whole tree and its manifest, undoing earlier damage. The files are dated 10
  // seconds back and the manifest 5, so a file that is written afterwards is newer than the
  // manifest, and one left alone is older.
  void write() {
    fs::remove_all(root);
    std::string sums, sizes;
    const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(10);
    for (const auto& [key, bytes] : files) {
      fs::create_directories(place(key).parent_path());
      // The temporary stream is closed at the end of this statement. That has to come before the
      // time is set, or a later flush would date the file to now.
      std::ofstream(place(key), std::ios::binary) << bytes;
      fs::last_write_time(place(key), past);
      // The comma goes in front of an entry and is left out for the first, since JSON allows none
      // after the last.
      sums += std::string(sums.empty() ? "" : ",\n") + "    \"" + key + "\": \"" + sha256Hex(bytes) + "\"";
      sizes += std::string(sizes.empty() ? "" : ",\n") + "    \"" + key + "\": " + std::to_string(bytes.size());
    }
    std::ofstream(folders.manifest) << "{\n  \"fonts\": [\n    {\"id\": \"Big\", \"file\": \"fonts/Bold.ttf\", \"size\": 96}\n"
                                    << "  ],\n  \"sounds\": {\"snd_button\": \"sounds/snd_button.wav\"},\n"
                                    << "  \"sha256\": {\n" << sums << "\n  },\n  \"bytes\": {\n" << sizes
                                    << "\n  },\n  \"hash\": \"x\"\n}\n";
    fs::last_write_time(folders.manifest, past + std::chrono::seconds(5));
  }
  // Overwrites a file without touching the manifest, which goes on describing the old bytes. The
  // write also dates the file to now, later than the manifest.
  void put(const std::string& key, const std::string& bytes) const {
    std::ofstream(place(key), std::ios::binary | std::ios::trunc) << bytes;
  }
  // Runs as well when an ASSERT leaves the test early, so the tree doesn't stay behind.
  ~AssetFixture() { fs::remove_all(root); }
};

// What each kind of damage is called, naming the file; "" when the check lets it pass.
TEST(AssetCheck, NamesTheFileAndWhatIsWrongWithIt) {
  AssetFixture f;
  // An empty file name means that the check is expected to find nothing.
  struct Case {
    const char* name;
    std::function<void(AssetFixture&)> damage;
    bool everyHash;
    const char* file;   // the file named
    const char* what;   // and what it says of it
  };
  // Well before the time write() gives the manifest, so a file set to it looks older and
  // untouched.
  const auto past = fs::file_time_type::clock::now() - std::chrono::seconds(60);
  // Between them the cases separate size, hash and time. The swapped font shows by its size alone,
  // 18 bytes against 14. The changed sound keeps its 10 bytes and is newer than the manifest, so
  // even the cheap check finds the hash wrong. The same kind of change with its time set back
  // passes the cheap check and fails the full one. Cutting the manifest to 120 bytes ends it
  // inside the "sounds" line, before the table of hashes begins.
  const std::vector<Case> cases{
      {"intact", [](AssetFixture&) {}, false, "", ""},
      {"intact, every file hashed", [](AssetFixture&) {}, true, "", ""},
      {"the bold font in place of the regular one",
       [](AssetFixture& a) { fs::copy_file(a.place("fonts/Bold.ttf"), a.place("fonts/Regular.ttf"), fs::copy_options::overwrite_existing); },
       false, "Regular.ttf", "has 18 bytes, the manifest says 14"},
      {"a picture cut short", [](AssetFixture& a) { a.put("sprites/bg_menu_0.svg", "<svg"); }, false, "bg_menu_0.svg",
       "has 4 bytes, the manifest says 19"},
      {"a sound changed, its size kept", [](AssetFixture& a) { a.put("sounds/snd_button.wav", "RIFF CLICK"); }, false,
       "made/sounds/snd_button.wav", "SHA-256 differs"},
      {"a picture missing", [](AssetFixture& a) { fs::remove(a.place("sprites/bg_menu_0.svg")); }, false, "bg_menu_0.svg",
       "is missing"},
      {"a folder where a font was",
       [](AssetFixture& a) {
         // The file has to go first, as a folder can't be created under a name that is taken.
         fs::remove(a.place("fonts/Bold.ttf"));
         fs::create_directory(a.place("fonts/Bold.ttf"));
       },
       false, "Bold.ttf", "is not a file"},
      // A change with its time put back is seen only by a full check: the price of a cheap start.
      {"changed, its time older than the manifest's, checked cheaply",
       [&](AssetFixture& a) {
         a.put("fonts/Regular.ttf", "REGULAR glyphs");
         fs::last_write_time(a.place("fonts/Regular.ttf"), past);
       },
       false, "", ""},
      {"changed, its time older than the manifest's, every file hashed",
       [&](AssetFixture& a) {
         a.put("fonts/Regular.ttf", "REGULAR glyphs");
         fs::last_write_time(a.place("fonts/Regular.ttf"), past);
       },
       true, "Regular.ttf", "SHA-256 differs"},
      {"no manifest", [](AssetFixture& a) { fs::remove(a.folders.manifest); }, false, "manifest.json", "is missing"},
      {"a manifest cut short", [](AssetFixture& a) { fs::resize_file(a.folders.manifest, 120); }, false, "manifest.json",
       "is damaged"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The order matters: a fresh tree, then one damage, then the check. Without the rewrite,
    // damage from the case before would add problems of its own.
    f.write();
    c.damage(f);
    const std::vector<std::string> problems = checkAssets(f.folders, c.everyHash);
    if (*c.file == '\0') {
      EXPECT_TRUE(problems.empty()) << problems.front();
      continue;
    }
    // One damaged file must give one message: a wrong size isn't reported a second time as a wrong
    // hash. The ASSERT also guards the problems[0] below.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.file), std::string::npos) << problems[0];
    EXPECT_NE(problems[0].find(c.what), std::string::npos) << problems[0];
  }
}

// The binary copied out with its files beside it, then one file damaged: every way of running
// it stops with status 2 and names the file, before any window opens.
TEST(AssetCheck, ADamagedOrSwappedFileStopsTheAppWithStatus2) {
  const fs::path root = fs::temp_directory_path() / ("selvarin-copied-" + std::to_string(::getpid()));
  const fs::path assets = root / "bin" / "assets";
  const AssetFolders built = installedAssets();
  // Starts from an empty root each time, which deletes menu.txt too, so the script has to be
  // written after this call. The manifest is copied last, after the files it describes.
  const auto copyOut = [&] {
    fs::remove_all(root);
    fs::create_directories(assets);
    fs::copy_file(SELVARIN_APP_BINARY, root / "bin" / "selvarin");
    for (const char* folder : {"fonts", "sprites"}) fs::copy(built.assets / folder, assets / folder);
    fs::copy(built.sounds, assets / "sounds");
    fs::copy_file(built.manifest, assets / "manifest.json");
  };
  const fs::path script = root / "menu.txt";
  const auto run = [&](const std::string& args) {
    // The command changes into root, so the script and the binary are named relative to it. The
    // dummy drivers let SDL start without a display or sound device. An app that doesn't stop by
    // itself is ended after 20 seconds, and timeout then gives 124, which can't pass for the
    // expected 2.
    const std::string command = "cd '" + root.string() + "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 20 bin/selvarin " +
                                args + " >/dev/null 2>stderr.txt";
    const int raw = std::system(command.c_str());
    std::ifstream in(root / "stderr.txt");
    const std::string said((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // std::system returns a wait status, not the exit code, so it has to be unpacked. A shell that
    // didn't exit normally, or a call that failed, gives -1, which matches no expected status.
    return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, said);
  };
  copyOut();
  std::ofstream(script) << "wait 90\nexpect screen menu\n";
  // Run once undamaged: without this, a copy that is broken from the start would also end in an
  // error, and the cases below would prove nothing.
  EXPECT_EQ(run("--headless --script menu.txt").first, 0) << "the copy runs while its files are whole";

  struct Case {
    const char* name;
    std::function<void()> damage;
    const char* said;
  };
  // One damage of each kind: other contents, a shortened file and a missing one. The expected text
  // includes the folder, so the message has to say where the file lies.
  const std::vector<Case> cases{
      {"the bold font in place of the regular one",
       [&] { fs::copy_file(assets / "fonts/NotoSans-Bold.ttf", assets / "fonts/NotoSans-Regular.ttf", fs::copy_options::overwrite_existing); },
       "fonts/NotoSans-Regular.ttf is damaged"},
      {"the menu's background cut to 300 bytes", [&] { fs::resize_file(assets / "sprites/bg_menu_0.svg", 300); },
       "sprites/bg_menu_0.svg is damaged: it has 300 bytes"},
      {"the MBTI button's picture missing", [&] { fs::remove(assets / "sprites/spr_btn_mbti_0.svg"); },
       "sprites/spr_btn_mbti_0.svg is missing"},
  };
  for (const Case& c : cases) {
    // A scripted run, a plain start and a screenshot: three ways into the app that have to meet
    // the same check.
    for (const char* args : {"--headless --script menu.txt", "", "--screenshot shot.png"}) {
      SCOPED_TRACE(std::string(c.name) + ", run as: selvarin " + args);
      copyOut();
      std::ofstream(script) << "wait 90\nexpect screen menu\n";
      // Damage comes after the copy, which would otherwise restore the file.
      c.damage();
      const auto [status, said] = run(args);
      EXPECT_EQ(status, 2);
      EXPECT_NE(said.find(c.said), std::string::npos) << said;
    }
  }
  // The checks in the loop are EXPECTs, so a failed one still lets the test reach this line.
  fs::remove_all(root);
}

}  // namespace
}  // namespace sel
