// One frame through the SDL back end on the software renderer: real pixels, no display.
#include <gtest/gtest.h>

#include "platform/sdl/sdl_app.h"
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
