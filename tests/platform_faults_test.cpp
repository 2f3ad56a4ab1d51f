// What the platform can do to the app: damaged files, no sound, a window squeezed to a pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "asset_manifest.h"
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
      const SDL_FPoint p = renderer.toDesign(0, 0);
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
