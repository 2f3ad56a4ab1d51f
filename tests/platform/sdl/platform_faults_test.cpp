// What the platform can do to the app: damaged files, no sound, a window squeezed to a pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <fstream>

#include "asset_manifest.h"
#include "engine/presenter.h"
#include "platform/sdl/frame_file.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_services.h"
#include "script/session.h"

namespace sel {
namespace {

namespace fs = std::filesystem;

// A fonts folder whose bold face is the real file cut short, or filled with noise.
fs::path damagedFonts(const std::string& name, std::size_t keep, bool noise) {
  const fs::path dir = fs::temp_directory_path() / ("selvarin-fonts-" + name);
  fs::create_directories(dir);
  fs::copy_file(assetDir() / "fonts" / "NotoSans-Regular.ttf", dir / "NotoSans-Regular.ttf",
                fs::copy_options::overwrite_existing);
  std::ifstream in(assetDir() / "fonts" / "NotoSans-Bold.ttf", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bytes.resize(std::min(bytes.size(), keep));
  if (noise) {
    for (std::size_t k = 12; k < bytes.size(); k += 7) bytes[k] = static_cast<char>(0xFF);
  }
  std::ofstream(dir / "NotoSans-Bold.ttf", std::ios::binary) << bytes;
  return dir;
}

TEST(PlatformFaults, ADamagedFontIsRefusedWithItsName) {
  struct Row {
    const char* name;
    std::size_t keep;
    bool noise;
  };
  for (const Row& r : {Row{"empty", 0, false}, Row{"header", 40, false}, Row{"half", 200000, false},
                       Row{"noise", 1u << 30, true}}) {
    SCOPED_TRACE(r.name);
    const fs::path dir = damagedFonts(r.name, r.keep, r.noise);
    try {
      FontSet fonts(dir);
      FAIL() << "a damaged font was taken";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("NotoSans-Bold.ttf"), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
  }
}

// A background file the build made is refused whole when it is cut short, changed, of another
// size or made from another version of its picture: the shot then rasterises the picture.
TEST(PlatformFaults, ADamagedBackgroundFileIsRefused) {
  const fs::path dir = fs::temp_directory_path() / ("selvarin-frames-" + std::to_string(getpid()));
  fs::create_directories(dir);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 64; ++x) {
      reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] = 0xFF000000u | static_cast<Uint32>(x / 5 + y);
    }
  }
  const fs::path good = dir / "good.frame";
  ASSERT_TRUE(writeFrameFile(good, s, 42));
  std::ifstream in(good, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  FrameFile f;
  ASSERT_TRUE(f.open(good, 64, 8, 42));
  SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, 64, 8, 32, SDL_PIXELFORMAT_ARGB8888);
  f.rows(0, 8, back);
  EXPECT_EQ(std::memcmp(back->pixels, s->pixels, static_cast<std::size_t>(s->pitch) * 8), 0) << "read back whole";
  struct Row {
    const char* name;
    std::string bytes;
    int w, h;
    std::uint64_t source;
  };
  std::string longRun = bytes;
  longRun[24 + 4] = static_cast<char>(0x7F);  // the first run of the first row, past the row's end
  for (const Row& r : {Row{"cut short", bytes.substr(0, bytes.size() - 6), 64, 8, 42},
                       Row{"a run too long", longRun, 64, 8, 42}, Row{"another size", bytes, 64, 9, 42},
                       Row{"another picture", bytes, 64, 8, 43}, Row{"empty", "", 64, 8, 42}}) {
    SCOPED_TRACE(r.name);
    const fs::path file = dir / "bad.frame";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << r.bytes;
    EXPECT_FALSE(f.open(file, r.w, r.h, r.source));
  }
  SDL_FreeSurface(back);
  SDL_FreeSurface(s);
  fs::remove_all(dir);
}

// Without the sound files the app goes on silently, and still knows what it is playing.
TEST(PlatformFaults, MissingSoundsLeaveTheAppRunningSilently) {
  testing::internal::CaptureStderr();
  SdlAudio audio(fs::temp_directory_path() / "selvarin-no-sounds");
  const std::string said = testing::internal::GetCapturedStderr();
  if (audio.hasDevice()) {  // each missing file is named, in words a user can act on
    for (const manifest::Sound& sound : manifest::kSounds) {
      EXPECT_NE(said.find("the sound " + std::string(sound.name) + " is missing"), std::string::npos) << said;
    }
    EXPECT_EQ(said.find("NULL src"), std::string::npos) << said;
  }
  audio.play(kSndMenuMusic, true);
  EXPECT_TRUE(audio.isPlaying(kSndMenuMusic));
  audio.stop(kSndMenuMusic);
  EXPECT_FALSE(audio.isPlaying(kSndMenuMusic));
}

// No audio device at all: the app goes on without sound.
TEST(PlatformFaults, NoAudioDeviceLeavesTheAppRunningSilently) {
  const char* before = SDL_getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  SDL_setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    SdlAudio audio(soundDir());
    EXPECT_FALSE(audio.hasDevice());
    audio.play(kSndButton, false);
    audio.play(kSndTestMusic, true);
    EXPECT_TRUE(audio.isPlaying(kSndTestMusic));
    audio.pauseAll();
    audio.resumeAll();
    audio.stop(kSndTestMusic);
    EXPECT_FALSE(audio.isPlaying(kSndTestMusic));
  }
  SDL_setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
}

TEST(PlatformFaults, AWindowSqueezedToOnePixelAndBackDrawsOn) {
  Session s;
  s.frames(90);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr);
  {
    SdlRenderer renderer(r, s.fonts, assetDir() / "sprites");
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {1920, 1}, {1, 1080}, {1920, 1080}}) {
      renderer.render(s.rt.drawList(), w, h);
      const DesignPoint p = Presenter{}.toDesign(0, 0, w, h);  // how a pointer is mapped there
      EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    const Uint32 px = static_cast<const Uint32*>(surface->pixels)[540 * surface->w + 1500];
    EXPECT_NE(px & 0xFFFFFF, 0u) << "the menu is drawn again at full size";
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace sel

namespace sel {
namespace {

// A picture file that is no SVG at all draws nothing and stops nothing: its box keeps the clear
// colour, while a good picture from the same folder, drawn in the same frame, shows.
TEST(PlatformFaults, ACorruptPictureDrawsNothing) {
  Session s;
  const fs::path dir = fs::temp_directory_path() / ("selvarin-bad-sprites-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "spr_broken_0.svg") << "<svg width=\"10\" height=\"10\"><path d=\"M 0 0 L";
  std::ofstream(dir / "spr_noise_0.svg") << std::string(4096, '\xFF');
  fs::copy_file(assetDir() / "sprites" / "spr_menu_button_0.svg", dir / "spr_good_0.svg");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(r, nullptr);
  const auto pixel = [surface](int x, int y) {
    return static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x] & 0xFFFFFF;
  };
  {
    SdlRenderer renderer(r, s.fonts, dir);
    const SpriteInfo broken{"spr_broken", 1, 100, 100, 0, 0}, noise{"spr_noise", 1, 100, 100, 0, 0},
        good{"spr_good", 1, 100, 100, 0, 0};
    DrawList list(3);
    list[0].sprite = {&broken, 0, 100, 100};
    list[1].sprite = {&noise, 0, 300, 100};
    list[2].sprite = {&good, 0, 500, 100};
    for (int frame = 0; frame < 2; ++frame) {
      SCOPED_TRACE(frame == 0 ? "first try" : "drawn again");
      renderer.render(list, 1920, 1080);
      int lit = 0;
      for (int y = 100; y < 200; ++y) {
        for (int x = 100; x < 400; ++x) lit += pixel(x, y) != 0 ? 1 : 0;
      }
      EXPECT_EQ(lit, 0) << "pixels of the corrupt pictures";
      int good = 0;
      for (int y = 100; y < 200; ++y) {
        for (int x = 500; x < 600; ++x) good += pixel(x, y) != 0 ? 1 : 0;
      }
      EXPECT_GT(good, 1000) << "the good picture beside them";
    }
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surface);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace sel
