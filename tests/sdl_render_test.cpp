// One frame through the SDL back end on the software renderer: real pixels, no display.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_renderer.h"
#include "script/session.h"

namespace sel {
namespace {

int luminance(std::uint32_t argb) {
  return static_cast<int>(((argb >> 16) & 0xFF) + ((argb >> 8) & 0xFF) + (argb & 0xFF));
}

TEST(SdlRender, TheMenuFrameHasItsBackgroundButtonsAndText) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.frame();
  SoftwareShooter shooter(s.fonts, assetDir() / "sprites");
  std::string why;
  ASSERT_TRUE(shooter.shoot(s.rt.drawList(), "", why)) << why;
  // The light background fills the screen; the MBTI button is teal at its centre.
  EXPECT_GT(luminance(shooter.pixel(960, 1000)), 600);
  const std::uint32_t button = shooter.pixel(1010, 520);
  EXPECT_LT(luminance(button), 400);
  EXPECT_GT(button & 0xFF, (button >> 16) & 0xFF) << "teal: more blue than red";
  // Some dark glyph pixels of the title row: the text was drawn, not just boxes.
  int dark = 0;
  for (int x = 1160; x < 1360; ++x) {
    for (int y = 60; y < 100; ++y) dark += luminance(shooter.pixel(x, y)) < 200 ? 1 : 0;
  }
  EXPECT_GT(dark, 100);
}

// A shot is drawn into its own background picture and written straight from the frame's rows:
// the file must hold exactly the pixels a plain full render makes.
TEST(SdlRender, AShotHoldsThePixelsOfAFullRender) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.frame();
  const std::string png = (std::filesystem::temp_directory_path() / "selvarin-shot-test.png").string();
  SoftwareShooter shooter(s.fonts, assetDir() / "sprites");
  std::string why;
  ASSERT_TRUE(shooter.shoot(s.rt.drawList(), png, why)) << why;

  SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(plain);
  {
    SdlRenderer sdl(r, s.fonts, assetDir() / "sprites");
    sdl.render(s.rt.drawList(), 1920, 1080);
  }
  SDL_Surface* read = IMG_Load(png.c_str());
  ASSERT_NE(read, nullptr) << IMG_GetError();
  SDL_Surface* file = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_EQ(file->w, 1920);
  ASSERT_EQ(file->h, 1080);
  std::size_t differing = 0;
  for (int y = 0; y < 1080; ++y) {
    const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(plain->pixels) + y * plain->pitch);
    const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(file->pixels) + y * file->pitch);
    for (int x = 0; x < 1920; ++x) {
      differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF) ? 1 : 0;
      if ((a[x] & 0xFFFFFF) != (shooter.pixel(x, y) & 0xFFFFFF)) ++differing;
    }
  }
  EXPECT_EQ(differing, 0u);
  SDL_FreeSurface(file);
  SDL_FreeSurface(read);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(plain);
  std::filesystem::remove(png);
}

// On a screen wider than 16:9 (a 20:9 phone) the bars beside the design box show the screen's
// light background, not black; the design box is drawn as before.
TEST(SdlRender, TheBarsOfAWideScreenShowTheBackground) {
  Session s;
  s.start();
  while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
  s.frame();
  const int w = 2400, h = 1080;
  SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(out);
  {
    SdlRenderer sdl(r, s.fonts, assetDir() / "sprites");
    sdl.render(s.rt.drawList(), w, h);
  }
  const auto pixel = [out](int x, int y) {
    return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(out->pixels) + y * out->pitch)[x];
  };
  for (const int x : {5, 200, w - 200, w - 5}) {
    for (const int y : {5, 540, 1075}) EXPECT_GT(luminance(pixel(x, y)), 600) << "bar pixel " << x << "," << y;
  }
  EXPECT_LT(luminance(pixel(240 + 1010, 520)), 400) << "the MBTI button stays in the design box";
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(out);
}

TEST(SdlRender, AMissingSpriteFileDrawsNothingAndDoesNotStop) {
  Session s;
  SpriteInfo ghost{"spr_does_not_exist", 1, 100, 100, 50, 50};
  DrawList list(1);
  list[0].kind = DrawCmd::Kind::Sprite;
  list[0].sprite = {&ghost, 0, 500, 500};
  SoftwareShooter shooter(s.fonts, assetDir() / "sprites");
  std::string why;
  EXPECT_TRUE(shooter.shoot(list, "", why));
  EXPECT_EQ(shooter.pixel(500, 500) & 0xFFFFFF, 0u) << "only the black clear colour";
}

}  // namespace
}  // namespace sel
