// One frame through the SDL back end on the software renderer: real pixels, no display.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>

#include "app/assets.h"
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

// A shot is drawn into its own background picture, or, with the backgrounds the build
// rasterised, drawn and written a band of rows at a time; either way the file, and the frame a
// shot without a file keeps, must hold exactly the pixels a plain full render makes. The screens
// have what a band could cut: a dialog's rounded panel, sprites SDL scales (the answer tiles), a
// long paragraph.
TEST(SdlRender, AShotHoldsThePixelsOfAFullRender) {
  struct Row {
    const char* name;
    const char* screen;  // nullptr: the menu, as the app starts
    const char* hasil;
    bool answerIntro;
  };
  for (const Row& row : {Row{"menu", nullptr, "", false}, Row{"intro dialog", "r_tes_mbti", "", false},
                         Row{"answer tiles", "r_tes1", "", true}, Row{"meaning page", "r_arti", "ENFJ", false}}) {
    Session s;
    s.start();
    while (s.rt.currentScreen() != "menu" && s.rt.frameCount() < 300) s.frame();
    if (row.screen) {
      s.app.state.hasil = row.hasil;
      s.rt.goToScreen(row.screen);
      s.frames(2);
      if (row.answerIntro) {
        while (s.rt.dialogs().answer(Dialogs::Button::Ok)) s.frame();
      }
    }
    s.frame();
    SDL_Surface* plain = SDL_CreateRGBSurfaceWithFormat(0, 1920, 1080, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(plain);
    {
      SdlRenderer sdl(r, s.fonts, assetDir() / "sprites");
      sdl.render(s.rt.drawList(), 1920, 1080);
      SDL_RenderFlush(r);
    }
    for (const bool built : {false, true}) {
      SCOPED_TRACE(std::string(row.name) + (built ? ", the build's background" : ", the background rasterised"));
      const std::string png = (std::filesystem::temp_directory_path() / "selvarin-shot-test.png").string();
      SoftwareShooter shooter(s.fonts, assetDir() / "sprites", built ? frameDir() : std::filesystem::path{});
      std::string why;
      ASSERT_TRUE(shooter.shoot(s.rt.drawList(), png, why)) << why;
      SDL_Surface* read = IMG_Load(png.c_str());
      ASSERT_NE(read, nullptr) << IMG_GetError();
      SDL_Surface* file = SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0);
      ASSERT_EQ(file->w, 1920);
      ASSERT_EQ(file->h, 1080);
      ASSERT_TRUE(shooter.shoot(s.rt.drawList(), "", why)) << why;
      std::size_t inFile = 0, inMemory = 0;
      for (int y = 0; y < 1080; ++y) {
        const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(plain->pixels) + y * plain->pitch);
        const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(file->pixels) + y * file->pitch);
        for (int x = 0; x < 1920; ++x) {
          inFile += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF) ? 1 : 0;
          inMemory += (a[x] & 0xFFFFFF) != (shooter.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
        }
      }
      EXPECT_EQ(inFile, 0u);
      EXPECT_EQ(inMemory, 0u);
      SDL_FreeSurface(file);
      SDL_FreeSurface(read);
      std::filesystem::remove(png);
    }
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(plain);
  }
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

// Rounded rectangles are filled once into a texture and copied after: on the software renderer
// the copy must give exactly the pixels the triangles gave, blended (a shadow, a pressed button)
// or not, at fractional places (a 1280x720 window), in a window-like surface without alpha, and
// when only part of the output is drawn again.
TEST(SdlRender, ACachedRoundedRectangleHasThePixelsOfOneFilledInPlace) {
  Session s;
  DrawList list;
  const auto rect = [&list](RectCmd r) {
    DrawCmd c;
    c.kind = DrawCmd::Kind::Rect;
    c.rect = r;
    list.push_back(c);
  };
  for (int k = 0; k < 8; ++k) rect({k * 240.f, 0, 240, 1080, 0, 0x204060u + 0x1A0F07u * static_cast<unsigned>(k), 1});
  rect({0, 0, 1920, 1080, 0, 0x000000, 0.45f});
  rect({410.3f, 260.7f, 1100, 560, 28, 0x000000, 0.18f});
  rect({410.3f, 250.7f, 1100, 560, 28, 0xFFFFFF, 1});
  rect({505.5f, 700.25f, 420, 96, 24, 0x0F766E, 0.7f});
  rect({995.1f, 700.25f, 420, 96, 48, 0xE2E8F0, 1});
  rect({1800.6f, 1000.4f, 300, 200, 40, 0x7C3AED, 0.5f});  // past the edge
  for (const Uint32 format : {SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888}) {
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1920, 1080}, std::pair{1000, 700}}) {
      SDL_Surface* direct = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      SDL_Surface* cached = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
      SDL_Renderer* rd = SDL_CreateSoftwareRenderer(direct);
      SDL_Renderer* rc = SDL_CreateSoftwareRenderer(cached);
      {
        SdlRenderer once(rd, s.fonts, assetDir() / "sprites");
        once.keepNothing();
        once.render(list, w, h);
        SDL_RenderPresent(rd);
        SdlRenderer kept(rc, s.fonts, assetDir() / "sprites");
        const SDL_Rect part{w / 3, h / 2, w / 5, h / 3};
        for (const SDL_Rect* area : {static_cast<const SDL_Rect*>(nullptr), static_cast<const SDL_Rect*>(nullptr), &part}) {
          kept.render(list, w, h, area);
          SDL_RenderPresent(rc);
          std::size_t differing = 0;
          for (int y = 0; y < h; ++y) {
            const auto* a = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(direct->pixels) + y * direct->pitch);
            const auto* b = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(cached->pixels) + y * cached->pitch);
            for (int x = 0; x < w; ++x) differing += (a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF) ? 1 : 0;
          }
          EXPECT_EQ(differing, 0u) << w << "x" << h << " in " << SDL_GetPixelFormatName(format)
                                   << (area ? ", part drawn again" : "");
        }
      }
      SDL_DestroyRenderer(rd);
      SDL_DestroyRenderer(rc);
      SDL_FreeSurface(direct);
      SDL_FreeSurface(cached);
    }
  }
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
