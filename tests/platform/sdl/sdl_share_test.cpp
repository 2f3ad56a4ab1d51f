// Keeping a card on the desktop: which folder, and that a card is written whole under a name of
// its own or not at all, whatever else is in the folder or saving into it at the same time.
#include <gtest/gtest.h>

#include <SDL_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <latch>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/assets.h"
#include "platform/sdl/sdl_share.h"
#include "temp_folder.h"

namespace sel {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::string contents(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void put(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Everything in the folder, by name.
std::set<std::string> listing(const fs::path& dir) {
  std::set<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

// A writer that puts `text` into the file.
std::function<bool(std::FILE*, std::string&)> writes(std::string text) {
  return [text = std::move(text)](std::FILE* out, std::string&) {
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
  };
}

// Sets an environment variable (or unsets it, for nothing) for the length of a test.
class Env {
 public:
  Env(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  Env(const Env&) = delete;
  Env& operator=(const Env&) = delete;
  ~Env() {
    if (was_) ::setenv(name_, was_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> was_;
};

// --- the folder ----------------------------------------------------------------------------------

TEST(SdlSharingFolder, UserDirsNamesAFolderUnderHomeOrAnAbsoluteOne) {
  const fs::path home = "/home/a";
  struct Row {
    const char* text;
    std::optional<fs::path> folder;
  };
  const Row rows[] = {
      {"# c\nXDG_PICTURES_DIR=\"$HOME/Gambar\"\n", home / "Gambar"},
      {"  XDG_PICTURES_DIR=\"/srv/foto\"", fs::path("/srv/foto")},
      {"XDG_PICTURES_DIR=\"$HOME/\"", home},
      {"XDG_PICTURES_DIR=\"$HOME\"", home},
      {"XDG_MUSIC_DIR=\"$HOME/Musik\"\n#XDG_PICTURES_DIR=\"/x\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"Gambar\"", std::nullopt},         // relative: ignored
      {"XDG_PICTURES_DIR=\"$HOMEFOTO/x\"", std::nullopt},   // another variable's name
      {"XDG_PICTURES_DIR=\"/srv/foto", std::nullopt},       // unterminated
  };
  for (const Row& r : rows) EXPECT_EQ(picturesFolderIn(r.text, home), r.folder) << r.text;
}

// The environment first, then user-dirs.dirs, then ~/Pictures; a relative path in either
// variable counts for nothing.
TEST(SdlSharingFolder, TheEnvironmentThenTheFileThenPictures) {
  const TempFolder home("selvarin-home");
  fs::create_directories(home / ".config");
  fs::create_directories(home / "conf");
  put(home / ".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n");
  put(home / "conf/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Foto\"\n");
  const Env h("HOME", home.path().string());
  struct Row {
    std::optional<std::string> pictures, config;
    fs::path folder;
  };
  const Row rows[] = {
      {"/srv/foto", std::nullopt, "/srv/foto"},
      {std::nullopt, std::nullopt, home / "Gambar"},
      {"Gambar", std::nullopt, home / "Gambar"},
      {"", std::nullopt, home / "Gambar"},
      {std::nullopt, (home / "conf").string(), home / "Foto"},
      {std::nullopt, "conf", home / "Gambar"},
      {std::nullopt, (home / "none").string(), home / "Pictures"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pictures.value_or("-") + " " + r.config.value_or("-"));
    const Env p("XDG_PICTURES_DIR", r.pictures), c("XDG_CONFIG_HOME", r.config);
    EXPECT_EQ(picturesFolder(), r.folder);
  }
}

// A user-dirs.dirs that is no small regular file is not read: a pipe would block the window in
// open, a link to /dev/zero would fill the memory. The lookup goes on to ~/Pictures.
TEST(SdlSharingFolder, OnlyASmallRegularUserDirsIsRead) {
  const TempFolder home("selvarin-home");
  const fs::path file = home / ".config/user-dirs.dirs";
  fs::create_directories(file.parent_path());
  const Env h("HOME", home.path().string()), p("XDG_PICTURES_DIR", std::nullopt), c("XDG_CONFIG_HOME", std::nullopt);
  const std::string line = "XDG_PICTURES_DIR=\"$HOME/Gambar\"\n";
  struct Row {
    const char* what;
    std::function<void()> make;
    fs::path folder;
  };
  const Row rows[] = {
      {"a regular file", [&] { put(file, line); }, home / "Gambar"},
      {"a link to one", [&] { put(home / "dirs", line), fs::create_symlink(home / "dirs", file); }, home / "Gambar"},
      {"at the limit", [&] { put(file, line + std::string(kUserDirsLimit - line.size(), '#')); }, home / "Gambar"},
      {"over the limit", [&] { put(file, line + std::string(kUserDirsLimit, '#')); }, home / "Pictures"},
      {"a named pipe", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }, home / "Pictures"},
      {"a link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, home / "Pictures"},
      {"a folder", [&] { fs::create_directory(file); }, home / "Pictures"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    fs::remove_all(file);
    fs::remove(home / "dirs");
    r.make();
    EXPECT_EQ(picturesFolder(), r.folder);
  }
}

// --- saving ----------------------------------------------------------------------------------------

// The names up to -9999 taken: the card is the next one, and nothing is written over.
TEST(SdlSharingSave, EveryNameTakenSoFarIsKeptAndTheNextIsUsed) {
  const TempFolder dir;
  put(dir / "SELVARIN-INTJ.png", "taken");
  for (int n = 2; n <= 9999; ++n) put(dir / ("SELVARIN-INTJ-" + std::to_string(n) + ".png"), "taken");
  const NewFile f = writeNewPng(dir.path(), "SELVARIN-INTJ", writes("card"));
  ASSERT_TRUE(f.path) << f.why;
  EXPECT_EQ(*f.path, dir / "SELVARIN-INTJ-10000.png");
  EXPECT_EQ(contents(*f.path), "card");
  EXPECT_EQ(contents(dir / "SELVARIN-INTJ.png"), "taken");
  EXPECT_EQ(contents(dir / "SELVARIN-INTJ-9999.png"), "taken");
  EXPECT_EQ(listing(dir.path()).size(), 10000u) << "no temporary file is left";
}

// A link under the card's name, pointing nowhere or at a file elsewhere, is a taken name: the
// card is never written through it.
TEST(SdlSharingSave, ALinkUnderTheNameIsNeitherFollowedNorReplaced) {
  for (const bool dangling : {true, false}) {
    SCOPED_TRACE(dangling ? "dangling" : "to a file");
    const TempFolder dir, elsewhere;
    const fs::path target = elsewhere / "target.png";
    if (!dangling) put(target, "theirs");
    fs::create_symlink(target, dir / "SELVARIN-INTJ.png");
    const NewFile f = writeNewPng(dir.path(), "SELVARIN-INTJ", writes("card"));
    ASSERT_TRUE(f.path) << f.why;
    EXPECT_EQ(*f.path, dir / "SELVARIN-INTJ-2.png");
    EXPECT_EQ(contents(*f.path), "card");
    EXPECT_TRUE(fs::is_symlink(dir / "SELVARIN-INTJ.png"));
    EXPECT_EQ(fs::read_symlink(dir / "SELVARIN-INTJ.png"), target);
    EXPECT_EQ(fs::exists(target), !dangling);
    if (!dangling) {
      EXPECT_EQ(contents(target), "theirs");
    }
    EXPECT_EQ(listing(elsewhere.path()).size(), dangling ? 0u : 1u);
  }
}

// A saver that is still writing when another one takes the name moves on to the next; and many
// savers at once each get a name of their own holding exactly what they wrote.
TEST(SdlSharingSave, SaversAtOnceGetDistinctWholeFiles) {
  {
    const TempFolder dir;
    NewFile inner;
    const NewFile outer = writeNewPng(dir.path(), "SELVARIN-INTJ", [&](std::FILE* out, std::string&) {
      std::fputs("first half ", out);
      inner = writeNewPng(dir.path(), "SELVARIN-INTJ", writes("the other card"));
      return std::fputs("second half", out) >= 0;
    });
    ASSERT_TRUE(outer.path && inner.path) << outer.why << inner.why;
    EXPECT_EQ(*inner.path, dir / "SELVARIN-INTJ.png");
    EXPECT_EQ(*outer.path, dir / "SELVARIN-INTJ-2.png");
    EXPECT_EQ(contents(*inner.path), "the other card");
    EXPECT_EQ(contents(*outer.path), "first half second half");
  }
  const TempFolder dir;
  constexpr int kSavers = 4, kCards = 15;
  std::vector<std::vector<NewFile>> saved(kSavers);
  std::latch start(kSavers);
  std::vector<std::thread> savers;
  for (int s = 0; s < kSavers; ++s) {
    savers.emplace_back([&, s] {
      start.arrive_and_wait();
      for (int k = 0; k < kCards; ++k) {
        const std::string card = "saver " + std::to_string(s) + " card " + std::to_string(k) + std::string(20000, '.');
        saved[static_cast<std::size_t>(s)].push_back(writeNewPng(dir.path(), "SELVARIN-INTJ", writes(card)));
      }
    });
  }
  for (std::thread& t : savers) t.join();
  std::set<fs::path> paths;
  for (int s = 0; s < kSavers; ++s) {
    for (int k = 0; k < kCards; ++k) {
      const NewFile& f = saved[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)];
      ASSERT_TRUE(f.path) << f.why;
      EXPECT_TRUE(paths.insert(*f.path).second) << "reported twice: " << *f.path;
      EXPECT_EQ(contents(*f.path), "saver " + std::to_string(s) + " card " + std::to_string(k) + std::string(20000, '.'));
    }
  }
  EXPECT_EQ(listing(dir.path()).size(), std::size_t{kSavers * kCards});
}

// Killed halfway through writing: no card under any of its names, only the hidden temporary file.
TEST(SdlSharingSave, AKillMidWriteLeavesNoPartialCard) {
  const TempFolder dir;
  EXPECT_EXIT(
      {
        (void)writeNewPng(dir.path(), "SELVARIN-INTJ", [](std::FILE* out, std::string&) {
          std::fputs("the first half of a card", out);
          std::fflush(out);
          std::raise(SIGKILL);
          return true;
        });
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  const std::set<std::string> left = listing(dir.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(left.begin()->front(), '.') << *left.begin();
  EXPECT_EQ(contents(dir / *left.begin()), "the first half of a card");
}

// A write that fails, or a folder where nothing can be made, gives no file and claims none.
TEST(SdlSharingSave, AFailureSavesNothingAndSaysSo) {
  const TempFolder dir;
  put(dir / "file", "x");
  struct Row {
    const char* what;
    fs::path folder;
    std::function<bool(std::FILE*, std::string&)> write;
  };
  std::vector<Row> rows{
      {"the writer fails", dir.path(),
       [](std::FILE* out, std::string& why) {
         std::fputs("half", out);
         why = "disk full";
         return false;
       }},
      {"the folder is a file", dir / "file", writes("card")},
      {"the folder is under a file", dir / "file/sub", writes("card")},
      {"the folder is missing", dir / "none", writes("card")},
      {"nothing can be made in the folder", "/proc/self", writes("card")},
  };
  const TempFolder locked;
  if (::geteuid() != 0) {
    fs::permissions(locked.path(), fs::perms::owner_read | fs::perms::owner_exec);
    rows.push_back({"a read-only folder", locked.path(), writes("card")});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    const NewFile f = writeNewPng(r.folder, "SELVARIN-INTJ", r.write);
    EXPECT_FALSE(f.path);
    EXPECT_FALSE(f.why.empty());
    EXPECT_EQ(listing(dir.path()), std::set<std::string>{"file"});
  }
  EXPECT_FALSE(writeNewPng(dir.path(), "../SELVARIN-INTJ", writes("card")).path);
}

// The whole way: a card drawn and saved is a complete PNG of the card's size under the name it
// is reported by; where it cannot be saved, the folder is named for the message.
TEST(SdlSharingSave, ACardIsSavedAsAWholePng) {
  const TempFolder dir;
  const FontSet fonts(assetDir() / "fonts");
  ShareCard card;
  card.width = 1080;
  card.height = 1350;
  card.fileName = "SELVARIN-MBTI-INTJ";
  DrawCmd rect;
  rect.kind = DrawCmd::Kind::Rect;
  rect.rect = {100, 100, 400, 300, 0, 0x0F766E, 1};
  card.picture.push_back(rect);

  SdlSharing sharing(fonts, assetDir() / "sprites", dir.path());
  for (const char* name : {"SELVARIN-MBTI-INTJ.png", "SELVARIN-MBTI-INTJ-2.png"}) {
    const ShareOutcome out = sharing.share(card);
    ASSERT_EQ(out.kind, ShareOutcome::Kind::Saved);
    EXPECT_EQ(out.where, (dir / name).string());
    const std::string png = contents(out.where);
    ASSERT_GT(png.size(), 20u);
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
    EXPECT_EQ(png.substr(png.size() - 8, 4), "IEND");
    SDL_Surface* read = IMG_Load(out.where.c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 1080);
    EXPECT_EQ(read->h, 1350);
    SDL_FreeSurface(read);
  }
  put(dir / "file", "x");
  SdlSharing nowhere(fonts, assetDir() / "sprites", dir / "file");
  const ShareOutcome out = nowhere.share(card);
  EXPECT_EQ(out.kind, ShareOutcome::Kind::Failed);
  EXPECT_EQ(out.where, (dir / "file").string());
}

}  // namespace
}  // namespace sel
